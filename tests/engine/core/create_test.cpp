// Engine-style creation: an object whose initialisation succeeds comes back autoreleased; one
// whose initialisation fails is freed and null comes back.
#include "engine/core/create.h"

#include <gtest/gtest.h>

#include "engine/core/ref.h"
#include "support/stage.h"

using namespace eng;

namespace {

class Widget : public Ref {
  public:
    ENG_CREATE_FUNC(Widget)
    static Widget* create(int size) {
        return createWith(new (std::nothrow) Widget(), [&](Widget& w) { return w.initWithSize(size); });
    }
    int size = 0;

  protected:
    Widget() = default;
    // Protected, as in most types: the helper runs it from inside the type's own create().
    bool init() { return initWithSize(1); }
    bool initWithSize(int s) {
        size = s;
        return s > 0;
    }
};

}  // namespace

TEST(Create, SuccessIsAutoreleasedAndFailureIsFreedWithNullBack) {
    Stage stage;
    const int64_t before = Ref::liveCount();
    EXPECT_EQ(Widget::create(0), nullptr);
    EXPECT_EQ(Ref::liveCount(), before);
    Widget* sized = Widget::create(3);
    Widget* plain = Widget::create();
    ASSERT_TRUE(sized && plain);
    EXPECT_EQ(sized->size, 3);
    EXPECT_EQ(plain->size, 1);
    EXPECT_EQ(sized->getReferenceCount(), 1u);  // the pool's
    EXPECT_EQ(Ref::liveCount(), before + 2);
    stage.step();  // nobody kept them: gone at the end of the frame
    EXPECT_EQ(Ref::liveCount(), before);
}
