// A browsing screen of a temporary documents folder, shown in a window, for the finder
// screen tests. The documents folder's path is cached for the process: one root serves
// every test, its documents emptied before each.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "TempDir.h"
#include "foundation/Containers.h"
#include "foundation/RunLoop.h"
#include "padengine/CorvoPlugin.h"
#include "plugin/SMSorvikPath.h"
#include "plugin/SorvikPath.h"
#include "sampleimport/SVSampleImportScreens.h"
#include "ui/Window.h"

// A Fiskel pad engine behind the plug-in the import screens edit.
inline std::unique_ptr<sampleimport::Plugin> makeFiskelPlugin() {
    using velmar::sorvik::plugin::corvo::CorvoPlugin;
    return std::make_unique<sampleimport::Plugin>(
        std::make_unique<SorvikAUv3DSPKernel::Processor>(
            "Fiskel",
            std::make_unique<CorvoPlugin>("Fiskel", velmar::sorvik::plugin::corvo::Corvo::EGTimeSettings{}, false,
                                          10.0f)),
        nullptr, nullptr);
}

class FinderScreenFixture : public ::testing::Test {
protected:
    // An empty documents folder with an empty "Drums" folder in it.
    void SetUp() override {
        fnd::RunLoop::main().reset();
        static TempDir home;
        fnd::Containers::setRoot(home.path());
        docs = SorvikPath::GetDirectoryForKey(nsSorvikDirectory_Documents);
        std::filesystem::remove_all(docs);
        std::filesystem::create_directories(docs / "Drums");
    }
    void TearDown() override {
        window.reset();
        fnd::RunLoop::main().reset();
    }
    // Shows a browser of the documents folder listing `extensions`.
    void showBrowser(finder::Extensions extensions = std::nullopt) {
        browser = std::make_shared<SVFinderViewController>(docs.string(), docs.string(), false);
        if (extensions)
            browser->setAvailableExtensions(std::move(extensions));
        navigation = std::make_shared<ui::NavigationController>(browser);
        window = std::make_shared<ui::Window>(cg::Rect(0, 0, 500, 500));
        window->setRootViewController(navigation);
        window->layoutIfNeeded();
        fnd::RunLoop::main().runUntilIdle();
    }
    static size_t rowOf(const SVFinderViewController& screen, const std::string& name) {
        for (size_t i = 0; i < screen.datasource().size(); ++i)
            if (screen.datasource()[i].name == name)
                return i;
        return size_t(-1);
    }

    TempDir dir;
    std::filesystem::path docs;
    std::shared_ptr<SVFinderViewController> browser;
    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<ui::Window> window;
};
