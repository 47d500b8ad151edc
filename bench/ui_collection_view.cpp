// A vertical collection view of N rows (1080 x 120 each) in a 1080 x 1600 view, headless, the
// content kept gliding (an inertia of 300 points given back each frame, wrapping before the end).
//
// BM_GlideStepAndVisibilityPass/N: the view's frame step plus one visibility pass. Target at
// N = 1,000: at most 0.2 ms; and flat in N (100 against 10,000 cells).
// BM_Frame/N: a whole director frame (input, actions, schedules, drawing into the null renderer)
// of the scene holding the view, for the same comparison.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/director/director.h"
#include "engine/director/gl_view.h"
#include "engine/platform/console.h"
#include "engine/render/null_renderer.h"
#include "engine/scene/scene.h"
#include "ui/sp_collection_view.h"

namespace {

const float kFrame = 1.f / 60.f;

struct Rows : SPCollectionViewDelegate {
    int count = 0;
    int getNumberOfSections(SPCollectionView*) override { return 1; }
    int getNumberOfItems(SPCollectionView*, int) override { return count; }
    eng::Size getCellSize(SPCollectionView*) override { return {1080, 120}; }
    SPCollectionViewCell* getCellItem(SPCollectionView* view, int, int) override {
        SPCollectionViewCell* cell = SPCollectionViewCell::create();
        view->addCell(cell);
        return cell;
    }
};

class List {
  public:
    explicit List(int rows) {
        eng::Console::setSink([](const std::string&) {});
        director()->reset();
        if (!director()->getOpenGLView()) director()->setOpenGLView(eng::GLView::create("bench"));
        director()->getOpenGLView()->setFrameSize(1080, 1920);
        director()->setRenderer(std::make_unique<eng::NullRenderer>());
        rows_.count = rows;
        eng::Scene* scene = eng::Scene::create();
        view_ = SPCollectionView::createWithSize({1080, 1600});
        view_->setPosition(540, 960);
        view_->setCollectionViewDelegate(&rows_);
        scene->addChild(view_);
        director()->runWithScene(scene);
        view_->reloadData();
        view_->scrollToTop();
        for (int i = 0; i < 10; ++i) director()->mainLoop(kFrame);
    }
    ~List() {
        director()->reset();
        eng::Console::setSink(nullptr);
    }
    // Keeps the content moving down the list, wrapping back near its end.
    void keepGliding() {
        const float bottom = view_->getContainer()->getContentSize().height;
        if (view_->getContainer()->getPositionY() > bottom - 400) view_->scrollToHeight(1600);
        view_->setInertionPoint({0, -300});
    }
    SPCollectionView* view() { return view_; }
    static eng::Director* director() { return eng::Director::getInstance(); }

  private:
    Rows rows_;
    SPCollectionView* view_ = nullptr;
};

void BM_GlideStepAndVisibilityPass(benchmark::State& state) {
    List list(int(state.range(0)));
    for (auto _ : state) {
        list.keepGliding();
        list.view()->update(kFrame);
        list.view()->visibilityUpdate(0.05f);
    }
}
BENCHMARK(BM_GlideStepAndVisibilityPass)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_Frame(benchmark::State& state) {
    List list(int(state.range(0)));
    for (auto _ : state) {
        list.keepGliding();
        List::director()->mainLoop(kFrame);
    }
}
BENCHMARK(BM_Frame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
