/*
 * Builds the object browser window from its designer form and lays out its controls in twips. The
 * constructor sets the font, gathers the numbered designer buttons and actions into arrays, and
 * fixes the minimum size before S_Load runs. Events from the central widget go to eventFilter.
 * S_Layout places each control from design positions converted through m_twips. The list and the
 * bottom row of buttons follow the right and bottom edges of the central widget.
 */
#include "browser/screens/frmMain.h"

#include "browser/screens/frmMain_Kind.h"
#include "controls/clsListViewEX.h"
#include "controls/clsListViewEXView.h"
#include "services/modPlacement.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>

#include <cmath>

namespace {

// Design size of the client area and the smallest window, in twips.
constexpr int kClientWidth = 8700;
constexpr int kClientHeight = 5280;
constexpr int kMinWidth = 8820;
constexpr int kMinHeight = 5970;

}  // namespace

frmMain::frmMain(QWidget* parent) : QMainWindow(parent) {
    setupUi(this);
    // Closing the window does not delete it, so the object lives on after close.
    setAttribute(Qt::WA_DeleteOnClose, false);
    QFont font;
    // The first family available on the system is used.
    font.setFamilies(
        {QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Yu Gothic UI"), QStringLiteral("MS UI Gothic")});
    font.setPointSize(9);
    setFont(font);
    S_BuildControls();
    S_BuildMenus();
    // The starting size is the minimum size.
    setMinimumSize(m_twips.px(kMinWidth), m_twips.px(kMinHeight));
    resize(m_twips.px(kMinWidth), m_twips.px(kMinHeight));
    S_Load();
}

frmMain::~frmMain() = default;

void frmMain::S_BuildControls() {
    // The central widget's events, resizes among them, reach frmMain::eventFilter.
    centralWidget()->installEventFilter(this);
    // The arrays hold the numbered designer widgets in index order, so the loops below and in
    // S_Layout can reach them by index.
    cmdSubForm = {cmdSubForm0, cmdSubForm1, cmdSubForm2, cmdSubForm3, cmdSubForm4, cmdSubForm5, cmdSubForm6};
    cmdTableExe = {cmdTableExe0, cmdTableExe1, cmdTableExe2, cmdTableExe3, cmdTableExe4};
    cmdTableOther = {cmdTableOther0, cmdTableOther1, cmdTableOther2};

    // The pictures are the running style's, known only at run time.
    auto icon = [this](QPushButton* button, QStyle::StandardPixmap pixmap) {
        button->setIcon(style()->standardIcon(pixmap));
    };
    icon(cmdSave, QStyle::SP_DialogSaveButton);
    // Each picture list is exactly as long as its button array, so the index stays in range.
    const std::array<QStyle::StandardPixmap, 7> subForms{
        QStyle::SP_FileIcon,           QStyle::SP_FileDialogContentsView,
        QStyle::SP_FileDialogListView, QStyle::SP_DirHomeIcon,
        QStyle::SP_DriveHDIcon,        QStyle::SP_MediaPlay,
        QStyle::SP_FileDialogInfoView};
    for (size_t i = 0; i < subForms.size(); ++i) icon(cmdSubForm[i], subForms[i]);
    icon(cmdFind, QStyle::SP_FileDialogDetailedView);
    const std::array<QStyle::StandardPixmap, 5> exe{QStyle::SP_DirOpenIcon, QStyle::SP_DialogResetButton,
                                                    QStyle::SP_TrashIcon, QStyle::SP_FileDialogDetailedView,
                                                    QStyle::SP_FileDialogContentsView};
    for (size_t i = 0; i < exe.size(); ++i) icon(cmdTableExe[i], exe[i]);
    const std::array<QStyle::StandardPixmap, 3> other{QStyle::SP_MessageBoxInformation, QStyle::SP_DialogSaveButton,
                                                      QStyle::SP_DialogOpenButton};
    for (size_t i = 0; i < other.size(); ++i) icon(cmdTableOther[i], other[i]);
    icon(cmdTableClone, QStyle::SP_FileLinkIcon);
}

void frmMain::S_BuildMenus() {
    mnuFileSubForm = {mnuFileSubForm0, mnuFileSubForm1, mnuFileSubForm2, mnuFileSubForm3,
                      mnuFileSubForm4, mnuFileSubForm5, mnuFileSubForm6};
    mnuTableExe = {mnuTableExe0, mnuTableExe1, mnuTableExe2, mnuTableExe3, mnuTableExe4};
    mnuTableOther = {mnuTableOther0, mnuTableOther1, mnuTableOther2};
}

// Every position is the design's, in twips; the list and the bottom row
// follow the bottom and right edges of the client area.
void frmMain::S_Layout() {
    const QWidget* client = centralWidget();
    if (!client) return;
    // The client size is turned into twips so that the design figures can be subtracted from it.
    const int width = m_twips.twips(client->width());
    const int height = m_twips.twips(client->height());
    const int button = m_twips.px(375);
    auto place = [&](QWidget* widget, int left, int top, int w, int h) {
        widget->setGeometry(m_twips.px(left), m_twips.px(top), m_twips.px(w), m_twips.px(h));
    };
    place(cmdSave, 60, 60, 375, 375);
    // The sub-form buttons step 420 twips apart: the seventh starts at 3120 and ends at 3495,
    // before cmdFind at 3660.
    for (size_t i = 0; i < cmdSubForm.size(); ++i) place(cmdSubForm[i], 600 + int(i) * 420, 60, 375, 375);
    place(cmdFind, 3660, 60, 375, 375);
    place(cmdExit, 6180, 60, 2415, 375);

    const int comboHeight = cboUser->sizeHint().height();
    cboUser->setGeometry(m_twips.px(60), m_twips.px(480), m_twips.px(2895), comboHeight);
    cboKind->setGeometry(m_twips.px(3000), m_twips.px(480), m_twips.px(2895), comboHeight);
    lblObjectNum->setGeometry(m_twips.px(6120), m_twips.px(480), m_twips.px(2475), comboHeight);

    // The list starts at the design's 840 or 45 twips below the combo boxes, whichever is lower,
    // so a tall font's combo never covers it.
    const int listTop = std::max(m_twips.px(840), m_twips.px(480) + comboHeight + m_twips.px(45));
    // Width minus 165 leaves 105 twips at the right, past the 60-twip left margin. The list's
    // height ends 105 twips above the bottom row. Both sizes stop at 0 when the window is very
    // small.
    picLV->setGeometry(m_twips.px(60), listTop, m_twips.px(std::max(0, width - 165)),
                       std::max(0, m_twips.px(height - 480 - 105) - listTop));

    // The bottom row sits 480 twips above the client area's bottom edge.
    const int bottom = m_twips.px(height - 480);
    for (size_t i = 0; i < cmdTableExe.size(); ++i)
        cmdTableExe[i]->setGeometry(m_twips.px(60 + int(i) * 420), bottom, button, button);
    for (size_t i = 0; i < cmdTableOther.size(); ++i)
        cmdTableOther[i]->setGeometry(m_twips.px(2280 + int(i) * 420), bottom, button, button);
    // The clone button lines up with cmdFind at 3660 in the top row.
    cmdTableClone->setGeometry(m_twips.px(3660), bottom, button, button);
    const QSize check = chkSysTBL->sizeHint();
    // The check box is centred vertically on the bottom row's buttons.
    chkSysTBL->setGeometry(m_twips.px(4200), bottom + (button - check.height()) / 2, check.width(), check.height());
}
