// A JSON document backed by one file: read-only from the package (never deciphered) or read-write in
// the writable directory (optionally enciphered with a lock). Callers change the document in place
// and call save(); every outcome is one console line of the kit log, except writes held with
// holdJSONWrites(), which whoever held them has announced once.
//
// Saves replace the file atomically (temporary file, flush, rename), so an interrupted save leaves
// the previous file intact. Readers should go through json_access.h: the document may hold anything
// a file on disk held.
#pragma once

#include <rapidjson/document.h>

#include <string>

namespace vrk {

class VRKJSON final {
  public:
    VRKJSON();
    ~VRKJSON();
    VRKJSON(const VRKJSON&) = delete;
    VRKJSON& operator=(const VRKJSON&) = delete;

    // name is resolved through the asset search paths.
    void assembleRO(const std::string& name);
    // name is a file in the writable directory; set the lock first for an enciphered file.
    void assembleRW(const std::string& name);
    // Replaces the document only when the file exists and parses.
    void parse(bool decipher);

    rapidjson::Document& getJSONDocument() { return document_; }
    const rapidjson::Document& getJSONDocument() const { return document_; }
    // Compact text (no whitespace), pretty-printed when pretty is true.
    std::string getJSONString(bool pretty);
    // Four-space indentation; characters inside strings are never touched.
    static void prettify(std::string& text);

    // Replaces the file with text as is (refused for a read-only store). True when the file now
    // holds it; a failure is logged and reported to eng::reportWriteFailure (held writes are not
    // failures: they were announced when they were held).
    bool write(const std::string& text);
    // Enciphered: the compact text enciphered; plain: the pretty text.
    bool save();
    // Enciphered: text enciphered; plain: text unchanged.
    bool save(const std::string& text);

    // Why the last parse could not read a file that is there ("open: Permission denied"); empty
    // when it was read, or when there was no file. Such a file is not known to be bad.
    const std::string& getJSONReadError() const { return readError_; }

    virtual bool getJSONReadOnly() const { return readOnly_; }
    virtual bool getJSONEmpty() const { return empty_; }
    virtual std::string getJSONResource() const { return resource_; }
    virtual void setJSONEncrypted(bool encrypted) { encrypted_ = encrypted; }
    virtual bool getJSONEncrypted() const { return encrypted_; }
    virtual void setJSONEncryptionLock(const std::string& lock) { lock_ = lock; }
    virtual std::string getJSONEncryptionLock() const { return lock_; }

    // From now on write() and save() leave the file alone, quietly: it holds something that must
    // survive this run (an unreadable save that could not be moved aside).
    void holdJSONWrites() { writesHeld_ = true; }
    bool getJSONWritesHeld() const { return writesHeld_; }

    // Saves flush to disk before the rename by default; benchmarks measure the cost without it.
    void setJSONFlushToDisk(bool flush) { flush_ = flush; }

  private:
    rapidjson::Document document_;
    std::string fileName_;
    bool readOnly_ = false;
    bool empty_ = false;
    std::string resource_;
    std::string readError_;
    bool encrypted_ = true;
    std::string lock_;
    bool flush_ = true;
    bool writesHeld_ = false;
};

}  // namespace vrk
