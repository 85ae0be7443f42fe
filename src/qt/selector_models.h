#pragma once

#include <QIdentityProxyModel>
#include <QObject>
#include <QStringListModel>
#include <map>
#include <memory>

#include "platform/combo_box.h"

class QComboBox;

namespace tarvik::qt {

// The Qt model of one shared selector list: made once per list and shared by every selector
// that shows it, for as long as one of them does.
std::shared_ptr<QStringListModel> shared_selector_model(const SharedSelectorTexts& texts);

// A selector's own texts at a few rows, over the shared model of its list.
class OverriddenSelectorModel : public QIdentityProxyModel {
  public:
    OverriddenSelectorModel(std::shared_ptr<QStringListModel> texts,
                            const SelectorOverrides& overrides, QObject* parent);

    QVariant data(const QModelIndex& index, int role) const override;

  private:
    std::shared_ptr<QStringListModel> texts_;
    std::map<int, QString> overrides_;
};

// Puts a selector's list into its combo box in one step: the shared model itself, or a proxy
// over it where the selector has texts of its own. A child of the combo box, it keeps the shared
// model alive while the combo box shows it.
class SelectorListBinding : public QObject {
  public:
    explicit SelectorListBinding(QComboBox* combo);

    void show(const ComboBox& model);

  private:
    QComboBox* combo_;
    std::shared_ptr<QStringListModel> shown_;
};

}  // namespace tarvik::qt
