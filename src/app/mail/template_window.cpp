/*
 * Two modal dialogs over mail::TemplateWindowModel let the user browse and edit the template book.
 * TLinesU builds the menus, toolbar, tabs, list surface with its own scroll bar and a read-only
 * preview. It then gives the model hooks for editing, closing with Ok, composing and beeping. The
 * model calls back through currentChanged, so the preview, tab and Send button follow the current
 * template. TAddLine copies one TLines into widgets and writes it back only in accept.
 * WorkspaceTemplates binds the book to the workspace's lines and type list and saves the Line file
 * after each change.
 */
#include "app/mail/template_window.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTabBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/common/dialog_parts.h"
#include "app/common/list_surface.h"
#include "app/common/qt_text.h"
#include "app/common/value_dialogs.h"
#include "store/kinds.h"
#include "store/whole_file.h"
#include "views/colour_list.h"

namespace vondrel::app {
namespace {

// The editor's line ends are LF; templates keep CR LF.
std::string WithCrLf(const std::string& text) {
  std::string out;
  // Leaves room for about one added CR per 32 characters; more line ends just grow the string.
  // Example: "a\nb" (3 chars) becomes "a\r\nb" (4).
  out.reserve(text.size() + text.size() / 32);
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// `line` is changed only in accept, so Cancel leaves it untouched; colour and type choice wait in
// colour_ and picker_ until then. The Add/Change/Delete type buttons hand `types` itself to the
// views colour-entry functions, not a copy.
class TAddLine : public QDialog {
 public:
  TAddLine(QWidget* parent, store::TLines& line, views::ColourList& types, util::Ui& ui,
           std::vector<store::TFSizes>* placements)
      : QDialog(parent), line_(line), types_(types), ui_(ui), placements_(placements) {
    setObjectName("AddLine");
    setWindowTitle(Choose("Шаблон", "Template"));
    resize(560, 420);
    colour_ = line.colour;
    auto* grid = new QGridLayout(this);
    int row = 0;
    grid->addWidget(new QLabel(Choose("Название:", "Name:")), row, 0);
    name_ = Named(new QLineEdit(ToQt(line.name)), "NameEdit");
    grid->addWidget(name_, row, 1);
    swatch_ = Named(new QPushButton, "ColourButton");
    swatch_->setFixedWidth(28);
    grid->addWidget(swatch_, row++, 2);
    grid->addWidget(new QLabel(Choose("Тип:", "Type:")), row, 0);
    auto* typeRow = new QHBoxLayout;
    type_ = Named(new QComboBox, "TypeCombo");
    auto* add = new QPushButton(Choose("Добавить", "Add"));
    change_ = new QPushButton(Choose("Изменить", "Change"));
    delete_ = new QPushButton(Choose("Удалить", "Delete"));
    typeRow->addWidget(type_, 1);
    for (QPushButton* b : {add, change_, delete_}) {
      b->setAutoDefault(false);
      typeRow->addWidget(b);
    }
    grid->addLayout(typeRow, row++, 1, 1, 2);
    auto* subjectLabel = new QLabel(Choose("Тема:", "Subject:"));
    subject_ = Named(new QLineEdit(ToQt(line.subject)), "SubjectEdit");
    grid->addWidget(subjectLabel, row, 0);
    grid->addWidget(subject_, row++, 1, 1, 2);
    // Only kind 2, which "Create a letter" asks the model for, shows the subject row.
    subjectLabel->setVisible(line.kind == 2);
    subject_->setVisible(line.kind == 2);
    grid->addWidget(new QLabel(Choose("Текст:", "Text:")), row, 0, Qt::AlignTop);
    text_ = Named(new QPlainTextEdit(ToQt(line.text)), "TextEdit");
    grid->addWidget(text_, row++, 1, 1, 2);
    auto* buttons = new QHBoxLayout;
    grid->addLayout(buttons, row, 0, 1, 3);
    ok_ = AddOkCancel(this, buttons, Choose("Отмена", "Cancel"));

    // A type index that is negative or past the list's end gives an empty name; for example type
    // -1 passes "" to UpdateType.
    const std::string typeName =
        line.type >= 0 && static_cast<size_t>(line.type) < types.size() ? types[static_cast<size_t>(line.type)].name
                                                                          : std::string();
    picker_ = views::UpdateType(typeName, types_);
    RefreshPicker();
    PaintName();
    // Ok is enabled only while the text is non-empty; the next line sets the first state because
    // textChanged fires only on edits.
    connect(text_, &QPlainTextEdit::textChanged, this, [this] { ok_->setEnabled(!text_->toPlainText().isEmpty()); });
    ok_->setEnabled(!text_->toPlainText().isEmpty());
    connect(swatch_, &QPushButton::clicked, this, [this] {
      // The six custom colours are set again each time the colour dialog opens.
      static const char* custom[] = {"#BBBBFF", "#BBFFBB", "#FFBBBB", "#BBFFFF", "#FFFFBB", "#FFBBFF"};
      for (int i = 0; i < 6; ++i) QColorDialog::setCustomColor(i, QColor(custom[i]));
      const QColor c = QColorDialog::getColor(ListSurface::ToColour(colour_), this);
      if (!c.isValid()) return;
      // Packs red into the low byte, green into the next and blue into the third; pure red
      // (255,0,0) gives 0x0000FF.
      colour_ = c.red() | (c.green() << 8) | (c.blue() << 16);
      PaintName();
    });
    // activated fires only on user choice, so RefreshPicker's own setCurrentIndex does not loop
    // back here.
    connect(type_, &QComboBox::activated, this, [this](int i) {
      picker_.Choose(i);
      RefreshPicker();
    });
    connect(add, &QPushButton::clicked, this, [this] {
      // The combo is refilled only when the colour-list function reports a change.
      if (views::AddColourEntry(types_, picker_, views::TemplateTypeTexts(), EditValueOn(this, placements_)))
        RefreshPicker();
    });
    connect(change_, &QPushButton::clicked, this, [this] {
      if (views::ChangeColourEntry(types_, picker_, views::TemplateTypeTexts(), EditValueOn(this, placements_)))
        RefreshPicker();
    });
    connect(delete_, &QPushButton::clicked, this, [this] {
      if (views::DeleteColourEntry(types_, picker_, views::TemplateTypeTexts(), ui_)) RefreshPicker();
    });
  }

  void accept() override {
    line_.name = FromQt(name_->text());
    line_.subject = FromQt(subject_->text());
    // The editor gives LF line ends; stored templates get CR LF back.
    line_.text = WithCrLf(FromQt(text_->toPlainText()));
    line_.colour = colour_;
    line_.type = picker_.ChosenPosition();
    QDialog::accept();
  }

 private:
  void RefreshPicker() {
    // Clearing and refilling the combo emit no signals while blocked.
    QSignalBlocker block(type_);
    type_->clear();
    for (const views::PickerEntry& e : picker_.entries) {
      type_->addItem(ToQt(e.name));
      // Each type's list colour becomes its item's text colour.
      type_->setItemData(type_->count() - 1, ListSurface::ToColour(e.colour), Qt::ForegroundRole);
    }
    type_->setCurrentIndex(picker_.chosen);
    type_->setEnabled(picker_.enabled);
    change_->setEnabled(picker_.changeEnabled);
    delete_->setEnabled(picker_.deleteEnabled);
  }
  void PaintName() {
    QPalette p = name_->palette();
    p.setColor(QPalette::Text, ListSurface::ToColour(colour_));
    name_->setPalette(p);
    swatch_->setStyleSheet("background-color: " + ListSurface::ToColour(colour_).name());
  }

  store::TLines& line_;
  views::ColourList& types_;
  util::Ui& ui_;
  std::vector<store::TFSizes>* placements_;
  views::Picker picker_;
  int32_t colour_ = 0;
  QLineEdit* name_ = nullptr;
  QLineEdit* subject_ = nullptr;
  QPlainTextEdit* text_ = nullptr;
  QComboBox* type_ = nullptr;
  QPushButton* swatch_ = nullptr;
  QPushButton* change_ = nullptr;
  QPushButton* delete_ = nullptr;
  QPushButton* ok_ = nullptr;
};

}  // namespace

// True only when closed with Ok, and only then has `line` been overwritten.
bool EditTemplate(QWidget* parent, store::TLines& line, views::ColourList& types, util::Ui& ui,
                  std::vector<store::TFSizes>* placements) {
  TAddLine dialog(parent, line, types, ui, placements);
  return dialog.exec() == QDialog::Accepted;
}

mail::TemplateBook WorkspaceTemplates(core::Workspace& ws) {
  return mail::TemplateBook{ws.lines, ws.data.colourLists[views::kTemplateTypes], {}, [&ws] {
                              // Marked changed first; the flag is cleared only after a successful
                              // save, so with no whole-file store or no loaded data it stays set.
                              ws.linesChanged = true;
                              // Written at once; when that fails, closing tries again.
                              store::WholeFileStore* files = ws.wholeFiles();
                              if (files && ws.dataLoaded && files->SaveFileData2(store::kKindLine).ok())
                                ws.linesChanged = false;
                            }};
}

TLinesU::TLinesU(core::Workspace& ws, util::Ui& ui, TemplateWindowMode mode,
                 std::function<void(const mail::ComposeRequest&)> openCompose, QWidget* parent)
    : QDialog(parent), ws_(ws), book_(WorkspaceTemplates(ws)), model_(book_, ws.data, ui), mode_(mode) {
  setObjectName("LinesU");
  setWindowTitle(Choose("Шаблоны", "Templates"));
  resize(820, 560);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 4);
  auto* menus = new QMenuBar(this);
  column->setMenuBar(menus);
  QMenu* file = menus->addMenu(Choose("Файл", "File"));
  auto* tools = new QToolBar;
  column->addWidget(tools);
  // Puts one handler on both a File menu entry and a toolbar action and returns the toolbar
  // action, which send_ keeps for enabling.
  auto both = [&](const char* menuRu, const char* menuEn, const char* barRu, const char* barEn, auto f) {
    QAction* a = file->addAction(Choose(menuRu, menuEn));
    connect(a, &QAction::triggered, this, f);
    QAction* b = tools->addAction(Choose(barRu, barEn));
    connect(b, &QAction::triggered, this, f);
    return b;
  };
  // Kinds 1 to 3 match the Fragments, Letters and Miscellaneous tabs.
  both("Создать шаблон", "Create a template", "Шаблон", "Template", [this] { model_.CreateTemplate(1); });
  both("Создать письмо", "Create a letter", "Письмо", "Letter", [this] { model_.CreateTemplate(2); });
  both("Создать разные", "Create miscellaneous", "Разные", "Miscellaneous", [this] { model_.CreateTemplate(3); });
  both("Изменить", "Edit", "Изменить", "Edit", [this] { model_.EditTemplate(); });
  send_ = both("Отправить письмо", "Send the letter", "Отправить", "Send", [this] { model_.SendTemplate(); });
  both("Удалить", "Delete", "Удалить", "Delete", [this] { model_.DeleteTemplates(); });
  QMenu* edit = menus->addMenu(Choose("Правка", "Edit"));
  QAction* find = edit->addAction(Choose("Поиск", "Search"));
  find->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
  connect(find, &QAction::triggered, this, [this] { ShowSearch(true); });

  search_ = Named(new QLineEdit, "TemplateSearch");
  search_->hide();
  // The filter catches Enter and Escape in the search field.
  search_->installEventFilter(this);
  column->addWidget(search_);
  tabs_ = Named(new QTabBar, "TemplateTabs");
  // The tab order must match the model's tab numbers; the Filter tab stays hidden until
  // ShowCurrent finds it current.
  for (const char* const* t : {std::array{"Все", "All"}.data(), std::array{"Шаблоны", "Fragments"}.data(),
                               std::array{"Письма", "Letters"}.data(), std::array{"Разные", "Miscellaneous"}.data(),
                               std::array{"Фильтр", "Filter"}.data()})
    tabs_->addTab(Choose(t[0], t[1]));
  tabs_->setTabVisible(mail::kTemplateFilter, false);
  column->addWidget(tabs_);
  auto* listRow = new QHBoxLayout;
  listRow->setSpacing(0);
  list_ = new ListSurface;
  scroll_ = Named(new QScrollBar(Qt::Vertical), "TemplateScrollBar");
  listRow->addWidget(list_, 1);
  listRow->addWidget(scroll_);
  column->addLayout(listRow, 3);
  text_ = Named(new QPlainTextEdit, "TemplateText");
  text_->setReadOnly(true);
  column->addWidget(text_, 1);
  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(4, 0, 4, 0);
  AddOkCancel(this, buttons, Choose("Отмена", "Cancel"));
  column->addLayout(buttons);

  list_->SetEngine(&model_.engine);
  list_->installEventFilter(this);
  // The list surface measures text for the model's rows.
  model_.rows.measure = list_;
  connect(list_, &ListSurface::scrollBarsChanged, this, &TLinesU::SyncScrollBar);
  // Forwarded only when it differs from the model, so echoes of the model's own position are
  // dropped.
  connect(scroll_, &QScrollBar::valueChanged, this, [this](int v) {
    if (v != model_.engine.scrollMain.position) model_.engine.ScrollBar1Change(v);
  });
  connect(tabs_, &QTabBar::currentChanged, this, [this](int tab) {
    if (tab != model_.engine.modes[views::kModeTemplates].currentTab) model_.ShowTab(tab);
  });
  std::vector<store::TFSizes>* placements = &ws.data.windowPlacements;
  views::ColourList& types = ws.data.colourLists[views::kTemplateTypes];
  // The hook captures references into ws.data, which must outlive the window.
  model_.hooks.editTemplate = [this, &types, &ui, placements](store::TLines& l) {
    return EditTemplate(this, l, types, ui, placements);
  };
  model_.hooks.closeWithOk = [this] { accept(); };
  model_.hooks.openCompose = std::move(openCompose);
  model_.hooks.beep = [] { QApplication::beep(); };
  model_.currentChanged = [this] { ShowCurrent(); };
}

// Members such as model_ are destroyed before the dialog's children, so list_ must drop its engine
// pointer first.
TLinesU::~TLinesU() { list_->SetEngine(nullptr); }

void TLinesU::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The model opens once, on the first show, when list_ has its real size.
  if (opened_) return;
  opened_ = true;
  model_.Open(mode_, list_->width(), list_->height());
  list_->setFocus();
  SyncScrollBar();
}

void TLinesU::ShowSearch(bool show) {
  search_->setVisible(show);
  if (show) {
    search_->clear();
    search_->setFocus();
  } else {
    list_->setFocus();
  }
}

void TLinesU::ShowCurrent() {
  const int tab = model_.engine.modes[views::kModeTemplates].currentTab;
  // Once the filter tab has been current it stays visible for the rest of the window's life.
  if (tab == mail::kTemplateFilter) tabs_->setTabVisible(mail::kTemplateFilter, true);
  {
    QSignalBlocker block(tabs_);
    tabs_->setCurrentIndex(tab);
  }
  const store::TLines* l = book_.Get(model_.GetLineNow());
  const QString text = l ? ToQt(l->text) : QString();
  const std::string& bold = model_.search().filterText;
  // Highlighting applies only on the Filter tab with a search text.
  if (tab == mail::kTemplateFilter && !bold.empty() && l) {
    // The searched text bold wherever it occurs, ignoring case.
    QString html;
    const QString needle = ToQt(bold);
    int from = 0;
    // Each piece is escaped on its own so matches are found in plain text. Example: text "Abc
    // abc", needle "ab" gives "<b>Ab</b>c <b>ab</b>c".
    for (int at; (at = text.indexOf(needle, from, Qt::CaseInsensitive)) >= 0; from = at + needle.size())
      html += text.mid(from, at - from).toHtmlEscaped() + "<b>" + text.mid(at, needle.size()).toHtmlEscaped() + "</b>";
    html += text.mid(from).toHtmlEscaped();
    // pre keeps the template's spaces and line breaks in HTML.
    text_->document()->setHtml("<pre style=\"font-family:inherit\">" + html + "</pre>");
  } else {
    text_->setPlainText(text);
  }
  send_->setEnabled(model_.CanSend());
}

void TLinesU::SyncScrollBar() {
  const views::ScrollBarState& st = model_.engine.scrollMain;
  QSignalBlocker block(scroll_);
  scroll_->setRange(0, st.max);
  scroll_->setPageStep(st.pageSize);
  scroll_->setValue(st.position);
  scroll_->setEnabled(st.enabled);
}

bool TLinesU::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_ && event->type() == QEvent::Resize)
    model_.SurfaceWidthChanging(static_cast<QResizeEvent*>(event)->size().width());
  // A click or key on the list may move the current template, so the preview is refreshed after
  // it.
  if (watched == list_ && (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::KeyRelease))
    ShowCurrent();
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Ctrl+Enter passes true as RunSearch's second argument.
    if (watched == search_ && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
      model_.RunSearch(FromQt(search_->text()), key->modifiers() & Qt::ControlModifier);
      return true;
    }
    // The first Escape hides an open search field; the next closes the window without Ok.
    if (key->key() == Qt::Key_Escape && (watched == list_ || watched == search_)) {
      if (search_->isVisible()) ShowSearch(false);
      else reject();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

int32_t OpenTemplates(QWidget* parent, core::Workspace& ws, util::Ui& ui, TemplateWindowMode mode,
                      std::function<void(const mail::ComposeRequest&)> openCompose) {
  TLinesU window(ws, ui, mode, std::move(openCompose), parent);
  // -1 on Cancel; on Ok, whichever template the model holds as current.
  return window.exec() == QDialog::Accepted ? window.model().GetLineNow() : -1;
}

int32_t EditNewTemplate(QWidget* parent, core::Workspace& ws, util::Ui& ui, const std::string& text, int kind,
                        const std::string& subject) {
  store::TLines l = mail::NewTemplate(text, kind, subject);
  // The book is made only after Ok, so Cancel stores nothing and returns -1.
  if (!EditTemplate(parent, l, ws.data.colourLists[views::kTemplateTypes], ui, &ws.data.windowPlacements)) return -1;
  mail::TemplateBook book = WorkspaceTemplates(ws);
  return mail::CreateLine(book, l);
}

}  // namespace vondrel::app
