/*
 * Edits the printer's access-point settings. The constructor fills a name field, an encryption
 * picker and a password field from the network model's record, and keeps the record's IP, mask and
 * gateway, which the form shows no fields for. OK first checks those kept addresses with
 * addressFault and, on a fault, stops with an error alert. Otherwise it writes the fields into a
 * copy of the model's record, stores it, and sends it with setAPInfo while the window is busy,
 * reporting the answer in an alert. Cancel asks the model to hide the network-setting pane.
 */
#include "monitor_app/ap_setting_view.h"

#include <QCoreApplication>
#include <QGridLayout>

#include "desktop/busy_time.h"
#include "monitor/network_model.h"
#include "monitor_app/alert.h"
#include "monitor_app/form_layout.h"
#include "monitor_app/form_rules.h"
#include "monitor_app/ipv4_check.h"
#include "monitor_app/string_table.h"

namespace monitor_app {

APSettingView::APSettingView(monitor::NetworkModel& network, QWidget* parent)
    : QWidget(parent),
      network_(network),
      apName_(new QLineEdit),
      encryption_(new QComboBox),
      apPassword_(new QLineEdit) {
  setObjectName(QStringLiteral("apForm"));
  const monitor::APSetting& record = network_.apSetting();
  // No field edits these three, so OK writes back the record's own addresses and checks them
  // before sending.
  ip_ = record.ip;
  mask_ = record.mask;
  gateway_ = record.gateway;

  apName_->setObjectName(QStringLiteral("apName"));
  apName_->setPlaceholderText(QCoreApplication::translate("Localizable", "请输入打印机热点的名称"));
  apName_->setText(record.APName);
  encryption_->setObjectName(QStringLiteral("encryption"));
  encryption_->addItem(QCoreApplication::translate("Localizable", "不加密"));
  encryption_->addItem(QCoreApplication::translate("Localizable", "WAP2PSK_AES"));
  // encryptionRowFor turns the record's mode into a picker row; confirm turns the row back with
  // encryptModeFor.
  encryption_->setCurrentIndex(encryptionRowFor(record.encryptMode));
  apPassword_->setObjectName(QStringLiteral("apPassword"));
  apPassword_->setPlaceholderText(QCoreApplication::translate("Localizable", "请输入打印机热点的密码"));
  apPassword_->setText(record.APPassword);

  auto* rows = new QGridLayout;
  addFormRow(*rows, QCoreApplication::translate("Localizable", "热点名称"), apName_);
  addFormRow(*rows, QCoreApplication::translate("Localizable", "加密方式"), encryption_);
  addFormRow(*rows, QCoreApplication::translate("Localizable", "密码"), apPassword_);

  QPushButton* ok = formButton(QCoreApplication::translate("Localizable", "确定"), "ok");
  QPushButton* cancelButton = formButton(QCoreApplication::translate("Localizable", "取消"), "cancel");
  layOutForm(*this, rows, ok, cancelButton);

  connect(ok, &QPushButton::clicked, this, &APSettingView::confirm);
  connect(cancelButton, &QPushButton::clicked, this, &APSettingView::cancel);
}

void APSettingView::confirm() {
  const QString title = QCoreApplication::translate("Localizable", "错误");
  const QString button = QCoreApplication::translate("Localizable", "OK");
  if (const char* fault = addressFault(ip_, mask_, gateway_)) {
    // addressFault gives a text to translate, or null when the three addresses pass.
    openAlert(this, title, QCoreApplication::translate("Localizable", fault), button);
    return;
  }
  // Starting from the model's record keeps the fields this form does not show as they are.
  monitor::APSetting record = network_.apSetting();
  record.APName = apName_->text();
  record.encryptMode = encryptModeFor(encryption_->currentIndex());
  record.ip = ip_;
  record.mask = mask_;
  record.gateway = gateway_;
  record.APPassword = apPassword_->text();
  network_.setApSetting(record);
  // The exchange blocks the window.
  desktop::whileBusy(this, [&] {
    const monitor::WifiResult result = network_.setAPInfo();
    // The answer's title and message go through localized before they are shown.
    openAlert(this, localized(result.title), localized(result.message), button);
  });
}

void APSettingView::cancel() { network_.setShowNetworkSetting(false); }

}  // namespace monitor_app
