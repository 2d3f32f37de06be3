/*
 * Replaces the factory banks' lists with cartridge grids once the base class has built its tabs,
 * and reloads the visible grid when the browser appears. Names and lists are paired by index, so
 * both must keep the same order.
 */
#include "AUv3ZentorProgramTabViewController.h"

#include "plugin/SorvikAUv3.h"
#include "ui/TabBarController.h"

AUv3ZentorProgramTabViewController::AUv3ZentorProgramTabViewController(const fnd::Bundle* imageBundle)
    : imageBundle_(imageBundle) {}

void AUv3ZentorProgramTabViewController::viewDidLoad() {
    AUv3ProgramTabViewController::viewDidLoad();
    // The factory banks' lists give way to cartridge grids under the same tab items.
    std::vector<std::shared_ptr<ui::ViewController>> tabs;
    const auto& lists = programListViewControllers();
    for (size_t i = 0; i < bankNames().size() && i < lists.size(); ++i) {
        const std::string& bank = bankNames()[i];
        if (isUserBankName(bank)) {
            tabs.push_back(lists[i]);
            continue;
        }
        // The page is fully set up before it goes into the tab bar, since its view and cells read
        // these values when they load.
        auto page = std::make_shared<AUv3ZentorFactoryProgramListViewController>();
        page->setAudioUnit(audioUnit());
        page->setDelegate(this);
        page->setBankName(bank);
        page->setImageBundle(imageBundle_);
        page->setTabBarItem(lists[i]->tabBarItem());
        cartridgePages_.push_back(page);
        tabs.push_back(page);
    }
    tabBarController()->setViewControllers(tabs);
}

void AUv3ZentorProgramTabViewController::viewWillAppear(bool animated) {
    AUv3ProgramTabViewController::viewWillAppear(animated);
    // A page chosen while the browser comes on screen is brought up to date here.
    if (const auto selected = tabBarController()->selectedViewController())
        for (const auto& page : cartridgePages_)
            if (page == selected) {
                // The view has to be loaded first, because reloadContents returns at once without
                // a collection view.
                page->loadViewIfNeeded();
                page->reloadContents();
            }
}
