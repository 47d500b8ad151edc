// One value (bool, int, double or string) held only in scrambled form, so a memory editor cannot
// find the plain number: the value's text plus a random salt, enciphered with a random key. Read a
// value back with the getter of the type it was stored with.
//
// A key that cannot carry a text (its cipher modifier would reach zero) is replaced, with a new salt,
// before storing, so a stored value always reads back. A scrambled text that does not decipher to
// the value plus the salt is treated as tampered: it is cleared and reads as 0 / false / "".
#pragma once

#include <string>

namespace vrk {

class VRKSecureDataType {
  public:
    VRKSecureDataType();
    explicit VRKSecureDataType(bool value);
    explicit VRKSecureDataType(int value);
    explicit VRKSecureDataType(double value);
    explicit VRKSecureDataType(const char* value);
    ~VRKSecureDataType();

    void setBool(bool value);
    void setInt(int value);
    // Kept in fixed notation with six decimals.
    void setDouble(double value);
    void setString(const char* value);

    bool getBool();
    int getInt();
    double getDouble();
    std::string getString();

    // New salt and key; the value is gone.
    void assemble();
    // Clears salt, key and value.
    void disemble();

  private:
    // Tests look at and tamper with the scrambled text.
    friend struct SecureDataTypeProbe;

    void store(const std::string& text);
    std::string load();

    std::string salt_;
    std::string key_;
    std::string data_;
};

}  // namespace vrk
