// Shared pieces of the scroll and collection view tests: a recording events delegate, a list
// delegate whose data a test sets up as plain numbers, and a listener that says what reached the
// nodes below a view.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "ui/sp_collection_view.h"
#include "ui/sp_collection_view_cell.h"
#include "ui/sp_scroll_view.h"

namespace eng {
// Readable points and sizes in test failures.
inline void PrintTo(const Vec2& p, std::ostream* os) {
    *os << "(" << p.x << ", " << p.y << ")";
}
inline void PrintTo(const Size& s, std::ostream* os) {
    *os << s.width << " x " << s.height;
}
}  // namespace eng

// Notes every touch event a scroll view reports.
class RecordingEvents : public SPScrollViewEventsDelegate {
  public:
    void scrollViewTouchBegan(SPScrollView*, eng::Touch*) override { calls.push_back("began"); }
    void scrollViewTouchMoved(SPScrollView*, eng::Touch*) override { calls.push_back("moved"); }
    void scrollViewTouchEnded(SPScrollView*, eng::Touch*) override { calls.push_back("ended"); }
    void scrollViewTapped(SPScrollView*, eng::Touch*) override { calls.push_back("tapped"); }
    std::vector<std::string> calls;
};

// A full-screen node under the view that notes which fingers reached it.
class Underneath : public eng::Node {
  public:
    static Underneath* create() {
        auto* n = new Underneath();
        n->init();
        n->autorelease();
        auto* l = eng::EventListenerTouchOneByOne::create();
        l->onTouchBegan = [n](eng::Touch* t, eng::Event*) {
            n->fingers.push_back(t->getId());
            return true;
        };
        n->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, n);
        return n;
    }
    std::vector<int> fingers;
};

// A data source set up by numbers: items per section, one cell size, optional separators and
// headers. Cells are plain base cells, registered with addCell. Every notification is noted.
class ListDelegate : public SPCollectionViewDelegate {
  public:
    std::vector<int> items{6};
    eng::Size cellSize{400.f, 150.f};
    float before = 0.f, after = 0.f;
    float headerHeight = 0.f;  // > 0: every section has a header of the view's width and this height
    bool keepCells = false;    // hand back an existing cell in a keeping reload
    std::function<bool(int, int)> noCellFor;  // true: getCellItem returns null

    std::vector<std::string> calls;  // "visible 0 3", "unvisible 0 3", "select 0 2", "delete 0 1", ...
    int reloads = 0;

    int getNumberOfSections(SPCollectionView*) override { return int(items.size()); }
    int getNumberOfItems(SPCollectionView*, int section) override { return items.at(size_t(section)); }
    eng::Size getCellSize(SPCollectionView*) override { return cellSize; }
    SPCollectionViewCell* getCellItem(SPCollectionView* view, int section, int item) override {
        if (noCellFor && noCellFor(section, item)) return nullptr;
        if (keepCells)
            if (SPCollectionViewCell* old = view->dequeCellItem(section, item)) return old;
        SPCollectionViewCell* cell = SPCollectionViewCell::create();
        view->addCell(cell);
        return cell;
    }
    void willDeleteCell(SPCollectionView*, SPCollectionViewCell* cell) override {
        calls.push_back("delete " + key(cell->getSectionIndex(), cell->getItemIndex()));
    }
    float getSeperatorBefore(SPCollectionView*, int) override { return before; }
    float getSeperatorAfter(SPCollectionView*, int) override { return after; }
    void didBecomeVisible(SPCollectionView*, int s, int i) override {
        calls.push_back("visible " + key(s, i));
    }
    void didBecomeUnVisible(SPCollectionView*, int s, int i) override {
        calls.push_back("unvisible " + key(s, i));
    }
    void didSelectCell(SPCollectionView*, SPCollectionViewCell* cell) override {
        calls.push_back("select " + key(cell->getSectionIndex(), cell->getItemIndex()));
    }
    void didPageStop(SPCollectionView*, SPCollectionViewCell*, int item) override {
        calls.push_back("stop " + std::to_string(item));
    }
    void willPageStop(SPCollectionView*, SPCollectionViewCell*, int item) override {
        calls.push_back("willstop " + std::to_string(item));
    }
    eng::Sprite* getSectionBefore(SPCollectionView* view, int) override {
        if (headerHeight <= 0.f) return nullptr;
        eng::Sprite* header = eng::Sprite::create();
        header->setTextureRect(eng::Rect(0, 0, view->getContentSize().width, headerHeight));
        return header;
    }
    void doAfterRealoadData() override { ++reloads; }

    // The calls starting with a word, e.g. only the "visible" ones.
    std::vector<std::string> callsOf(const std::string& word) const {
        std::vector<std::string> out;
        for (const auto& c : calls)
            if (c.rfind(word + " ", 0) == 0) out.push_back(c);
        return out;
    }
    static std::string key(int s, int i) { return std::to_string(s) + " " + std::to_string(i); }
};

// Positions of the view's cells, in list order.
inline std::vector<eng::Vec2> positionsOf(const SPCollectionView* view) {
    std::vector<eng::Vec2> out;
    for (SPCollectionViewCell* c : view->getCells()) out.push_back(c->getPosition());
    return out;
}
