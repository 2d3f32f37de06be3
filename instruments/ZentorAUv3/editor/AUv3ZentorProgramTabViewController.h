#pragma once

// The Zentor program browser: the runtime's program browser (bank tabs, Save, Save As,
// Export and Import, the user bank file and the export file) with each factory bank shown
// as a grid of game cartridges; the user bank keeps its numbered list.

#include <memory>
#include <vector>

#include "AUv3ZentorFactoryProgramListViewController.h"
#include "foundation/Bundle.h"
#include "ui/AUv3ProgramListViewController.h"
#include "ui/AUv3ProgramTabViewController.h"

// The user bank's page: the runtime browser's numbered list, whose rows can be deleted.
using AUv3ZentorProgramListViewController = AUv3ProgramListViewController;

class AUv3ZentorProgramTabViewController : public AUv3ProgramTabViewController {
public:
    static constexpr double kPreferredWidth = 320;
    static constexpr double kPreferredHeight = 436;

    explicit AUv3ZentorProgramTabViewController(const fnd::Bundle* imageBundle);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // The grid page of each factory bank shown, in tab order.
    const std::vector<std::shared_ptr<AUv3ZentorFactoryProgramListViewController>>& cartridgePages() const {
        return cartridgePages_;
    }

private:
    const fnd::Bundle* imageBundle_ = nullptr;
    std::vector<std::shared_ptr<AUv3ZentorFactoryProgramListViewController>> cartridgePages_;
};
