#pragma once
// What each screen is handed when it is opened by name (modScreenNames.h).
// `parent` is always the screen that asks. A screen that answers has one
// `answer` callback, called once with its text before the opener returns.
// "Model read" means the caller has just filled the shared table model for
// `object` (gblnIsTable set, S_ReadTableInfo, and for a view S_GetViewSource);
// "hides parent" means the caller has hidden the asking screen and the opened
// one shows it again when it closes.
#include "basics/modIdentifiers.h"

#include <QString>
#include <QVariantList>
#include <functional>

class MasterListSink;
class QObject;
class QWidget;

using ScreenAnswer = std::function<void(const QString&)>;

// A screen that takes nothing but its parent: the option and version
// dialogs, the batch output (modal; parent stays visible) and the screens that
// hide their parent (view, index and user creation, the SQL console, the
// column dictionary editor).
struct ScreenRequest {
    QWidget* parent = nullptr;
};

// The main screen, which stays open after the login screen has handed over:
// told the new window, which the asking screen owns from then on, and told
// again once that window has closed.
struct MainRequest {
    QWidget* parent = nullptr;
    std::function<void(QWidget*)> opened{};
    std::function<void()> closed{};
};

// The data search. The caller empties the model (gintColumnMax = -1); the
// opener sets gblnIsTable, discards any earlier search screen (and with it
// its record editor) and loads `object`. Hides parent.
struct SearchRequest {
    QWidget* parent = nullptr;
    ObjectName object{};
    bool isTable = true;
};

// The search screen's record editor, built once as the search's child.
// `mode` is the editor's mode; kRecordEditorBuildOnly only builds it.
inline constexpr int kRecordEditorBuildOnly = -1;
struct RecordEditRequest {
    QWidget* parent = nullptr;       // the search screen
    MasterListSink* sink = nullptr;  // where the edited row goes back
    ObjectName object{};
    int mode = kRecordEditorBuildOnly;
    QString row{};  // the selected row's cells joined by tabs
    QVariantList values{};
    bool canNotUse = false;
};

// The date and time helper: `text` is the field's text, `answer` the new one.
struct DateTimeRequest {
    QWidget* parent = nullptr;
    QString text{};
    ScreenAnswer answer{};
};

// Table alteration of `table`. Hides parent.
struct AlterRequest {
    QWidget* parent = nullptr;
    ObjectName table{};
};

// The "SQL文" window, modal: the statement and its caption ("" keeps "SQL文").
struct DisplayRequest {
    QWidget* parent = nullptr;
    QString text{};
    QString title{};
};

// Column information of a table or view, modal. Model read.
struct DescRequest {
    QWidget* parent = nullptr;
    ObjectName object{};
};

// Single-table output of a table or view with the WHERE text ("" from the
// main screen). Model read.
struct OutputRequest {
    QWidget* parent = nullptr;
    ObjectName object{};
    QString where{};
};

// Import into `table`. Model read.
struct ImportRequest {
    QWidget* parent = nullptr;
    ObjectName table{};
};

// Table creation, modeless: a new table, or with `clone` the columns of the
// table whose model was read (gblnIsTable true). Hides parent.
struct CreateTableRequest {
    QWidget* parent = nullptr;
    bool clone = false;
};

// The column dialog, modal: `attr` is the column definition line to edit
// ("" for a new column); `answer` gets the registered line, `attr` unchanged
// after cancel.
struct ColumnRequest {
    QWidget* parent = nullptr;
    QString attr{};
    ScreenAnswer answer{};
};

// The column dictionary picker, modal: `answer` gets the chosen line ("" when
// cancelled).
struct DicListRequest {
    QWidget* parent = nullptr;
    ScreenAnswer answer{};
};

// The rename dialog, modal, for `object`: `answer` gets the new name (""
// when cancelled).
struct RenameRequest {
    QWidget* parent = nullptr;
    ObjectName object{};
    ScreenAnswer answer{};
};

// The statement history, modal: `statement` is the console's text; `answer`
// gets the chosen text (or the text passed in).
struct HistoryRequest {
    QWidget* parent = nullptr;
    QString statement{};
    ScreenAnswer answer{};
};

// The SQL assistant, modeless: it pastes names into `target` (a
// QPlainTextEdit, QTextEdit or QLineEdit).
struct TextCopyRequest {
    QWidget* parent = nullptr;
    QObject* target = nullptr;
};
