// Every dialog's layout loads whole: each picture it names is found and nothing is warned about.
#include <gtest/gtest.h>

#include "DialogTestEnv.h"
#include "dialogs/DialogViews.h"
#include "ui/ViewCatalog.h"

namespace {

class DialogLayoutsTest : public DialogTest {};

TEST_F(DialogLayoutsTest, EveryDialogOpensWithoutAWarning) {
    ViewCatalog catalog;
    registerDialogViews(catalog);
    ASSERT_EQ(catalog.names().size(), 4u);
    for (const std::string& name : catalog.names()) {
        SCOPED_TRACE(name);
        logLines_.clear();
        stack()->clearView();
        zen::Node* view = catalog.create(name);
        ASSERT_NE(view, nullptr);
        open(view);
        EXPECT_EQ(stack()->getTagStack().size(), 1u);
        EXPECT_TRUE(logLines_.empty()) << logLines_.front();
    }
}

}  // namespace
