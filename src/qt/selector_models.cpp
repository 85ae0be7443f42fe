/*
 * Gives combo boxes string-list models built from selector text lists, building one model per live
 * list and sharing it. The cache holds each list and model weakly, so a model lasts only while
 * some caller holds it, and entries whose model has gone are pruned. OverriddenSelectorModel sits
 * over a shared model and replaces the display and edit text of chosen rows. SelectorListBinding
 * sets either one on its combo box and keeps the shared model alive while it is shown.
 */
#include "qt/selector_models.h"

#include <QComboBox>
#include <utility>

namespace tarvik::qt {

namespace {

// Both pointers are weak, so the cache keeps neither the list nor the model alive.
struct SharedModel {
    std::weak_ptr<const SelectorTexts> texts;
    std::weak_ptr<QStringListModel> model;
};

}  // namespace

std::shared_ptr<QStringListModel> shared_selector_model(const SharedSelectorTexts& texts) {
    // Keyed by the list's address, which is the list's own for as long as the list lives.
    static std::map<const SelectorTexts*, SharedModel> shown;
    SharedModel& entry = shown[texts.get()];
    // The model is reused only if it still exists and the entry's list is this same list: a new
    // list at the address of a dead one fails the second check and gets a new model.
    if (auto model = entry.model.lock(); model && entry.texts.lock() == texts) return model;

    QStringList list;
    list.reserve(static_cast<qsizetype>(texts->size()));
    for (const std::string& text : *texts) list.append(QString::fromStdString(text));
    auto model = std::make_shared<QStringListModel>(std::move(list));
    entry = {texts, model};
    // The new entry survives the pruning, since `model` still holds its model.
    std::erase_if(shown, [](const auto& item) { return item.second.model.expired(); });
    return model;
}

OverriddenSelectorModel::OverriddenSelectorModel(std::shared_ptr<QStringListModel> texts,
                                                 const SelectorOverrides& overrides,
                                                 QObject* parent)
    : QIdentityProxyModel(parent), texts_(std::move(texts)) {
    // The override texts are converted to QString once, not on each data call.
    for (const auto& [row, text] : overrides) overrides_.emplace(row, QString::fromStdString(text));
    setSourceModel(texts_.get());
}

QVariant OverriddenSelectorModel::data(const QModelIndex& index, int role) const {
    // Overrides apply to the display and edit roles; every other role comes from the shared model.
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        if (const auto found = overrides_.find(index.row()); found != overrides_.end()) {
            return found->second;
        }
    }
    return QIdentityProxyModel::data(index, role);
}

SelectorListBinding::SelectorListBinding(QComboBox* combo) : QObject(combo), combo_(combo) {}

void SelectorListBinding::show(const ComboBox& model) {
    std::shared_ptr<QStringListModel> texts = shared_selector_model(model.shared_items());
    if (model.item_overrides().empty()) {
        // The combo box does not own the shared model; `shown_` keeps it alive.
        combo_->setModel(texts.get());
    } else {
        // Parented to the combo box, which deletes it when another model takes its place.
        combo_->setModel(new OverriddenSelectorModel(texts, model.item_overrides(), combo_));
    }
    // Assigned after setModel, so the model shown until now lives until the combo box has let go
    // of it.
    shown_ = std::move(texts);
}

}  // namespace tarvik::qt
