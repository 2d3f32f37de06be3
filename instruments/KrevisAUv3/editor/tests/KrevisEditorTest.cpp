// The Krevis editor driven headless on the built extension's resources.
#include <gtest/gtest.h>

#include "ExtensionEditorFixture.h"
#include "KrevisAUv3ViewController.h"
#include "KrevisDescriptor.h"

namespace {

class KrevisEditor : public ExtensionEditorFixture<KrevisAUv3ViewController> {
protected:
    KrevisEditor() : ExtensionEditorFixture(krevis_extension::makeDescriptor, KREVIS_BUNDLE_DIR) {}
};

TEST_F(KrevisEditor, Builds) {
    EXPECT_NE(editor->layout(), nullptr);
}

} // namespace
