/*
 * Builds the analysis menu and finds its items again by command ID. Each command action stores its
 * ID as its data, and lookup, checking and reading the ID back all rely on that. Methods and their
 * toggle commands are matched by position in one array, so its order must follow the method table.
 */
#include "gui/analysis/analysis_menu.h"

#include <QAction>
#include <QMenu>

#include <array>

#include "core/graph/method_table.h"
#include "gui/analysis/analysis_resource.h"

namespace {

// In the order of kMeasuringMethods.
constexpr std::array<unsigned, kMethodCount> kToggleCommands = {ID_HYBRID, ID_BOX_COUNT, ID_COVERING_SET};

} // namespace

unsigned MethodToggleCommand(const MeasuringMethod& method)
{
    return kToggleCommands[MethodIndex(method)];
}

const MeasuringMethod* MethodOfToggleCommand(unsigned nID)
{
    return MethodWith(kToggleCommands, nID);
}

// A non-null pParent owns the menu as well as the returned pointer, so the menu must be destroyed
// or released before the parent is.
std::unique_ptr<QMenu> LoadAnalysisMenu(QWidget* pParent)
{
    auto pMenu = std::make_unique<QMenu>(pParent);
    pMenu->setObjectName(QStringLiteral("AnalysisMenu"));
    auto add = [&](unsigned nID, const char* text, bool bCheckable) {
        QAction* pAction = pMenu->addAction(QString::fromLatin1(text));
        pAction->setData(nID);
        pAction->setCheckable(bCheckable);
        return pAction;
    };
    add(ID_SINGLE_PARTICLE, "Analysis of &single particle", false);
    // The helper returns the new action so that this item can be disabled as it is added.
    add(ID_ALL_PARTICLES, "Analysis of &all particles", false)->setEnabled(false);
    pMenu->addSeparator();
    for (const MeasuringMethod& m : kMeasuringMethods)
        add(MethodToggleCommand(m), m.menuText, true);
    pMenu->addSeparator();
    add(ID_MEASUREMENT_LIMITS, "M&easurement limits...", false);
    add(ID_IMAGE_ATTRIBUTES, "&Image attributes...", false);
    add(ID_THRESHOLD, "&Threshold...", false);
    return pMenu;
}

QAction* FindMenuItem(const QMenu& menu, unsigned nID)
{
    // Searches the menu's own actions, not those of submenus. Separators carry no data and would
    // read as ID 0, so they are skipped.
    for (QAction* pAction : menu.actions())
        if (!pAction->isSeparator() && pAction->data().toUInt() == nID)
            return pAction;
    return nullptr;
}

// An ID that is not in the menu is ignored.
void CheckMenuItem(const QMenu& menu, unsigned nID, bool bChecked)
{
    if (QAction* pAction = FindMenuItem(menu, nID))
        pAction->setChecked(bChecked);
}

// Gives 0 for null and for an action without data, so 0 cannot serve as a command ID.
unsigned MenuItemID(const QAction* pAction)
{
    return pAction ? pAction->data().toUInt() : 0;
}
