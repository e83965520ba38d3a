/*
 * Builds the settings screen and keeps it in step with its SettingsState: each picker or field
 * sends the user's edits to the state, and the state's changed signal runs syncFromState, which
 * writes every control back with the pickers' signals blocked so nothing echoes into the state.
 * The scanner model supplies the scanner list and the alerts. Discovery and scans run inside busy
 * times, the first discovery held back until the first paint.
 */
#include "scanner_app/setting_view.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <cstddef>

#include "desktop/alert.h"
#include "desktop/busy_time.h"
#include "device/common/log.h"
#include "scan/message_keys.h"
#include "scanner/picker_options.h"
#include "scanner_app/save_folder.h"
#include "scanner_app/scan_checks.h"
#include "scanner_app/string_table.h"
#include "scanner_app/view_keys.h"

namespace scanner_app {
namespace {

constexpr int kControlWidth = 230;
constexpr QSize kMinimum(350, 400);
constexpr QSize kIdeal(450, 400);
constexpr QSize kMaximum(750, 600);

// One row per entry of an option list, showing the entry's text from the
// string table, its position as the row's tag.
template <typename List>
void addOptionRows(QComboBox* picker, const List& list) {
  // A row's data is the entry's position in the option list; pickers hand that tag to the state,
  // never the row number.
  for (std::size_t i = 0; i < list.size(); ++i) picker->addItem(text(list[i]), static_cast<int>(i));
}

// findData gives -1 for a tag no row carries, which clears the picker's selection rather than
// leaving the old one.
void selectTag(QComboBox* picker, int tag) { picker->setCurrentIndex(picker->findData(tag)); }

void setTextIfChanged(QLineEdit* field, const QString& value) {
  // Equal text is left alone: setText would move the cursor and drop the undo history of a field
  // the user is typing in, and every edit returns here through syncFromState.
  if (field->text() != value) field->setText(value);
}

}  // namespace

SettingView::SettingView(ScreenOptions options, QWidget* parent)
    : QWidget(parent), chooseFolder_(std::move(options.chooseFolder)) {
  // Parented to the view, so it is deleted with it.
  model_ = new scan::ScannerModel(std::move(options.model), this);
  // The model queues its first discovery as it is made. That discovery
  // blocks the GUI thread for seconds, so it waits until the window has been
  // drawn once, and then runs like every later one (paintEvent).
  QCoreApplication::removePostedEvents(model_, QEvent::MetaCall);
  state_ = new SettingsState(defaultSaveDir(), this);

  auto* screen = new QVBoxLayout(this);
  screen->setContentsMargins(0, 0, 0, 0);
  screen->addStretch(1);
  screen->addWidget(buildColumn(), 0, Qt::AlignHCenter);
  screen->addWidget(buildSaveFolderRow(), 0, Qt::AlignHCenter);
  scanButton_ = new QPushButton(text(keys::kScan), this);
  scanButton_->setObjectName(QStringLiteral("scanButton"));
  screen->addWidget(scanButton_, 0, Qt::AlignHCenter);
  screen->addStretch(1);

  connect(refreshButton_, &QPushButton::clicked, this, &SettingView::refresh);
  connect(browseButton_, &QPushButton::clicked, this, &SettingView::chooseFolder);
  connect(scanButton_, &QPushButton::clicked, this, &SettingView::scan);
  // A cleared picker reports -1, which names no scanner and is not passed on.
  connect(scannerPicker_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (index >= 0) state_->setScannerIndex(index);
  });
  // textEdited, not textChanged: only the user's typing reaches the state, never the setText calls
  // syncFromState makes.
  connect(prefixField_, &QLineEdit::textEdited, state_, &SettingsState::setSavePrefix);
  connect(saveDirField_, &QLineEdit::textEdited, state_, &SettingsState::setSaveDir);
  // Every state change, whoever made it, rewrites the controls.
  connect(state_, &SettingsState::changed, this, &SettingView::syncFromState);

  connect(model_, &scan::ScannerModel::scannerListChanged, this, &SettingView::syncScannerPicker);
  // The alert shows once the work that raised it has returned.
  connect(model_, &scan::ScannerModel::showAlertChanged, this, [this] {
    // The signal fires also when the flag is cleared; only a set flag presents the alert.
    if (model_->showAlert()) QMetaObject::invokeMethod(this, &SettingView::presentAlert, Qt::QueuedConnection);
  });
  // Texts changed while an alert is open show in it at once.
  connect(model_, &scan::ScannerModel::alertTitleChanged, this, &SettingView::updateAlertTexts);
  connect(model_, &scan::ScannerModel::alertMessageChanged, this, &SettingView::updateAlertTexts);

  setMaximumSize(kMaximum);
  // From here picker changes count as choices; filling the rows earlier moved each picker's index,
  // which would otherwise have written tags to the state.
  built_ = true;
  // Fills the scanner picker from the model, then brings every control to the state's values.
  syncScannerPicker();
}

QSize SettingView::minimumSizeHint() const { return layout()->minimumSize().expandedTo(kMinimum); }

// Example: if the rows need 480 wide, the hint is 480 by 400 rather than 450 by 400.
QSize SettingView::sizeHint() const { return kIdeal.expandedTo(minimumSizeHint()); }

QLabel* SettingView::label(const char* key, QWidget* buddy) {
  auto* label = new QLabel(text(key), this);
  // Plain text, so a translated string is never read as markup.
  label->setTextFormat(Qt::PlainText);
  label->setBuddy(buddy);
  return label;
}

// choose is one of SettingsState's setters, called with the tag of the row picked.
QComboBox* SettingView::optionRow(const char* key, const char* name, void (SettingsState::*choose)(int)) {
  auto* picker = new QComboBox(this);
  picker->setObjectName(QLatin1String(name));
  picker->setFixedWidth(kControlWidth);
  picker->setAccessibleName(text(key));
  connect(picker, &QComboBox::currentIndexChanged, this, [this, picker, choose](int index) {
    // Rows added while the screen is built are no choices.
    if (index < 0 || !built_) return;
    (state_->*choose)(picker->itemData(index).toInt());
    // A choice the state refuses leaves the picker where the state stands.
    syncFromState();
  });
  // Rows go into column_, so buildColumn must make column_ before any optionRow call.
  column_->addRow(label(key, picker), picker);
  return picker;
}

QWidget* SettingView::buildColumn() {
  auto* widget = new QWidget(this);
  column_ = new QFormLayout(widget);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // Controls keep their fixed 230-pixel width instead of stretching with the screen.
  column_->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);

  scannerPicker_ = new QComboBox(widget);
  scannerPicker_->setObjectName(QStringLiteral("scannerPicker"));
  scannerPicker_->setFixedWidth(kControlWidth);
  scannerPicker_->setAccessibleName(text(keys::kScanner));
  refreshButton_ = new QPushButton(text(keys::kRefreshScanner), widget);
  refreshButton_->setObjectName(QStringLiteral("refreshButton"));
  auto* scannerRow = new QHBoxLayout;
  scannerRow->addWidget(scannerPicker_);
  scannerRow->addWidget(refreshButton_);
  // The picker and its refresh button share one form row.
  column_->addRow(label(keys::kScanner, scannerPicker_), scannerRow);

  sourcePicker_ = optionRow(keys::kScanSource, "scanSourcePicker", &SettingsState::setScanSource);
  colorPicker_ = optionRow(keys::kColorMode, "colorModePicker", &SettingsState::setColorMode);
  contentPicker_ = optionRow(keys::kContentType, "contentTypePicker", &SettingsState::setContentType);
  resolutionPicker_ = optionRow(keys::kResolution, "resolutionPicker", &SettingsState::setResolution);
  combinePicker_ = optionRow(keys::kCombineType, "combineTypePicker", &SettingsState::setCombineType);
  pageSizePicker_ = optionRow(keys::kPageSize, "pageSizePicker", &SettingsState::setPageSize);
  fileTypePicker_ = optionRow(keys::kSaveFileType, "saveFileTypePicker", &SettingsState::setSaveType);
  rotationPicker_ = optionRow(keys::kRotateAngle, "rotateAnglePicker", &SettingsState::setRotateAngle);

  // Filled only after every picker exists; built_ is still false, so the index changes this causes
  // reach no setter.
  addOptionRows(sourcePicker_, scan::scanSourceOption);
  addOptionRows(colorPicker_, scan::colorModeOption);
  addOptionRows(contentPicker_, scan::typeOption);
  // The resolution rows are made by syncFromState: they depend on the source.
  addOptionRows(combinePicker_, scan::combineTypeOption);
  addOptionRows(pageSizePicker_, scan::pageSizeOption);
  fileTypePicker_->addItem(QString(), 0);  // named by syncFromState: it depends on the mode
  fileTypePicker_->addItem(text(keys::kPdf), 1);
  // A rotation's tag is its index in kRotations.
  for (int tag = 0; tag < static_cast<int>(std::size(keys::kRotations)); ++tag) {
    rotationPicker_->addItem(text(keys::kRotations[tag]), tag);
  }

  prefixField_ = new QLineEdit(widget);
  prefixField_->setObjectName(QStringLiteral("saveFileNameField"));
  prefixField_->setFixedWidth(kControlWidth);
  prefixField_->setPlaceholderText(text(keys::kSaveFileName));
  prefixField_->setAccessibleName(text(keys::kSaveFileName));
  column_->addRow(label(keys::kSaveFileName, prefixField_), prefixField_);
  return widget;
}

QWidget* SettingView::buildSaveFolderRow() {
  auto* widget = new QWidget(this);
  auto* row = new QHBoxLayout(widget);
  row->setContentsMargins(0, 0, 0, 0);
  saveDirField_ = new QLineEdit(widget);
  saveDirField_->setObjectName(QStringLiteral("saveDirField"));
  saveDirField_->setFixedWidth(kControlWidth);
  saveDirField_->setPlaceholderText(text(keys::kSaveTo));
  saveDirField_->setAccessibleName(text(keys::kSaveTo));
  browseButton_ = new QPushButton(text(keys::kBrowser), widget);
  browseButton_->setObjectName(QStringLiteral("browseButton"));
  row->addWidget(label(keys::kSaveTo, saveDirField_));
  row->addWidget(saveDirField_);
  row->addWidget(browseButton_);
  return widget;
}

void SettingView::syncFromState() {
  const SettingsState& s = *state_;
  // Blocks every picker while rows are rebuilt and selections set, so none of it is taken as a
  // choice and fed back to the state. The line edits are not blocked: only textEdited is
  // connected, and setText does not emit it.
  const QSignalBlocker blockers[] = {
      QSignalBlocker(scannerPicker_), QSignalBlocker(sourcePicker_),  QSignalBlocker(colorPicker_),
      QSignalBlocker(contentPicker_), QSignalBlocker(resolutionPicker_), QSignalBlocker(combinePicker_),
      QSignalBlocker(pageSizePicker_), QSignalBlocker(fileTypePicker_), QSignalBlocker(rotationPicker_)};

  // Example: with index 2 but only two scanners listed, the picker shows no row rather than one
  // out of range.
  scannerPicker_->setCurrentIndex(s.scannerIndex() < scannerPicker_->count() ? s.scannerIndex() : -1);
  selectTag(sourcePicker_, s.scanSource());
  sourcePicker_->setEnabled(s.scanSourceEnabled());
  selectTag(colorPicker_, s.colorMode());
  selectTag(contentPicker_, s.contentType());

  // The resolution texts are shown as they are, not through the table.
  resolutionPicker_->clear();
  for (const int tag : s.resolutionChoices()) {
    // Each tag is used directly as an index into resolutionOption.
    resolutionPicker_->addItem(QString::fromUtf8(scan::resolutionOption[static_cast<std::size_t>(tag)]), tag);
  }
  selectTag(resolutionPicker_, s.resolution());

  selectTag(combinePicker_, s.combineType());
  selectTag(pageSizePicker_, s.pageSize());
  pageSizePicker_->setEnabled(s.pageSizeEnabled());
  // Row 0's text follows the state's image format key; its tag stays 0.
  fileTypePicker_->setItemText(0, text(s.imageFormatKey()));
  selectTag(fileTypePicker_, s.saveType());
  fileTypePicker_->setEnabled(s.saveTypeEnabled());
  selectTag(rotationPicker_, s.rotateAngle());
  // setRowVisible hides the label together with its control.
  column_->setRowVisible(rotationPicker_, s.rotationShown());
  column_->setRowVisible(prefixField_, s.fileNameShown());

  setTextIfChanged(prefixField_, s.savePrefix());
  setTextIfChanged(saveDirField_, s.saveDir());
}

void SettingView::syncScannerPicker() {
  {
    // Blocked while rebuilt: clearing and refilling would otherwise send -1 and then 0 to the
    // state through the picker's index connection.
    const QSignalBlocker blocker(scannerPicker_);
    scannerPicker_->clear();
    const QList<scan::Device> scanners = model_->scannerList();
    // Labels come from the network: shown as they are, never as markup.
    for (int i = 0; i < scanners.size(); ++i) {
      // A row's tag is its position in the model's list, the same index scan uses to pick the
      // device.
      scannerPicker_->addItem(QString::fromStdString(scanners[i].label), i);
    }
  }
  // Shows the state's scanner index again over the new rows.
  syncFromState();
}

void SettingView::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  // Only the first paint starts discovery, queued so that this paint completes before the GUI
  // thread blocks.
  if (startupDiscovery_) {
    startupDiscovery_ = false;
    QMetaObject::invokeMethod(this, &SettingView::discover, Qt::QueuedConnection);
  }
}

void SettingView::refresh() {
  // Back to the first scanner with an empty list, ahead of the new discovery.
  state_->setScannerIndex(0);
  model_->setScannerList({});
  // Runs after this action has returned, so the emptied picker is drawn first.
  QMetaObject::invokeMethod(this, &SettingView::discover, Qt::QueuedConnection);
}

void SettingView::discover() {
  desktop::whileBusy(this, [this] {
    model_->autoDetectScanners();
    // The model's discovery is a queued work item: run it here, inside the
    // busy time.
    QCoreApplication::sendPostedEvents(model_, QEvent::MetaCall);
  });
}

void SettingView::chooseFolder() {
  // An empty optional leaves the folder as it was.
  const std::optional<QString> chosen = chooseFolder_(window(), state_->saveDir());
  if (!chosen) return;
  state_->setSaveDir(chosen->isEmpty() ? QStringLiteral("<none>") : *chosen);
  device::logLine("select file path = " + state_->saveDir().toStdString());
}

void SettingView::scan() {
  const QList<scan::Device> scanners = model_->scannerList();
  // scanBlocker gives a message key naming why a scan can't start, or null when it may go ahead;
  // that key is raised as an error alert.
  if (const char* blocker =
          scanBlocker(scanners.size(), state_->scannerIndex(), state_->saveDir(), state_->savePrefix())) {
    model_->raiseAlert(scan::keys::kError, blocker);
    return;
  }
  // The index is used as it stands, scanBlocker having been given both it and the list's size.
  const scan::Device chosen = scanners[state_->scannerIndex()];
  model_->setSelectedScanner(chosen);
  // The parameters are built from the state and the chosen device's name before the busy time
  // starts.
  const scan::UIParams params = state_->uiParams(chosen.name);
  desktop::whileBusy(this, [&] { model_->startScan(params); });
}

void SettingView::presentAlert() {
  // A queued call can arrive after the flag was cleared; then nothing is shown.
  if (!model_->showAlert()) return;
  // Made once and reused; closing it clears the model's flag, so a later raise changes the flag
  // and presents it again.
  if (!alert_) {
    alert_ = new desktop::Alert(this, text(scan::keys::kOk));
    connect(alert_, &QDialog::finished, this, [this] { model_->setShowAlert(false); });
  }
  updateAlertTexts();
  // A second raise while it is open only updates its texts.
  if (!alert_->isVisible()) alert_->open();
}

void SettingView::updateAlertTexts() {
  // Before the first alert there is no view; presentAlert sets the texts when it makes one.
  if (alert_) alert_->setTexts(model_->alertTitle(), model_->alertMessage());
}

}  // namespace scanner_app
