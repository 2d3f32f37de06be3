#include "audiounit/ParameterTree.h"

namespace au {

std::shared_ptr<Parameter>
ParameterTree::createParameter(std::string identifier, std::string name, AUParameterAddress address,
                               AUValue minValue, AUValue maxValue, AudioUnitParameterUnit unit,
                               std::string unitName, uint32_t flags, std::vector<std::string> valueStrings,
                               std::vector<AUParameterAddress> dependentParameters) {
    return std::make_shared<Parameter>(std::move(identifier), std::move(name), address, minValue, maxValue,
                                       unit, std::move(unitName), flags, std::move(valueStrings),
                                       std::move(dependentParameters));
}

std::shared_ptr<ParameterTree> ParameterTree::createTree(std::vector<std::shared_ptr<Parameter>> children) {
    std::shared_ptr<ParameterTree> tree(new ParameterTree());
    for (auto& child : children) {
        if (!child)
            continue;
        tree->indexByAddress_.try_emplace(child->address(), tree->parameters_.size());
        child->tree_ = tree;
        tree->parameters_.push_back(std::move(child));
    }
    return tree;
}

std::shared_ptr<Parameter> ParameterTree::parameterWithAddress(AUParameterAddress address) const {
    auto it = indexByAddress_.find(address);
    return it == indexByAddress_.end() ? nullptr : parameters_[it->second];
}

AUImplementorValueObserver ParameterTree::implementorValueObserver() const {
    auto observer = valueObserver_.load();
    return observer ? *observer : AUImplementorValueObserver();
}

void ParameterTree::setImplementorValueObserver(AUImplementorValueObserver observer) {
    valueObserver_.store(observer ? std::make_shared<const AUImplementorValueObserver>(std::move(observer))
                                  : nullptr);
}

AUImplementorValueProvider ParameterTree::implementorValueProvider() const {
    auto provider = valueProvider_.load();
    return provider ? *provider : AUImplementorValueProvider();
}

void ParameterTree::setImplementorValueProvider(AUImplementorValueProvider provider) {
    valueProvider_.store(provider ? std::make_shared<const AUImplementorValueProvider>(std::move(provider))
                                  : nullptr);
}

AUImplementorStringFromValueCallback ParameterTree::implementorStringFromValueCallback() const {
    auto callback = stringCallback_.load();
    return callback ? *callback : AUImplementorStringFromValueCallback();
}

void ParameterTree::setImplementorStringFromValueCallback(AUImplementorStringFromValueCallback callback) {
    stringCallback_.store(
        callback ? std::make_shared<const AUImplementorStringFromValueCallback>(std::move(callback))
                 : nullptr);
}

AUParameterObserverToken ParameterTree::tokenByAddingParameterObserver(AUParameterObserver observer) {
    const AUParameterObserverToken token = nextToken_.fetch_add(1);
    observers_.update([&](const std::shared_ptr<const ObserverList>& current) {
        auto list = current ? std::make_shared<ObserverList>(*current) : std::make_shared<ObserverList>();
        list->push_back({token, std::move(observer)});
        return std::shared_ptr<const ObserverList>(std::move(list));
    });
    return token;
}

void ParameterTree::removeParameterObserver(AUParameterObserverToken token) {
    observers_.update([&](const std::shared_ptr<const ObserverList>& current) {
        if (!current)
            return current;
        auto list = std::make_shared<ObserverList>();
        for (const auto& entry : *current) {
            if (entry.token != token)
                list->push_back(entry);
        }
        return list->size() == current->size() ? current
                                               : std::shared_ptr<const ObserverList>(std::move(list));
    });
}

void ParameterTree::valueDidChange_(const Parameter& parameter, AUValue value,
                                    AUParameterObserverToken originator) const {
    if (auto observer = valueObserver_.load(); observer && *observer)
        (*observer)(parameter, value);
    if (auto observers = observers_.load()) {
        for (const auto& entry : *observers) {
            if (entry.token != originator && entry.observer)
                entry.observer(parameter.address(), value);
        }
    }
}

bool ParameterTree::provideValue_(const Parameter& parameter, AUValue& value) const {
    auto provider = valueProvider_.load();
    if (!provider || !*provider)
        return false;
    value = (*provider)(parameter);
    return true;
}

bool ParameterTree::stringFromValue_(const Parameter& parameter, const AUValue* value,
                                     std::string& text) const {
    auto callback = stringCallback_.load();
    if (!callback || !*callback)
        return false;
    text = (*callback)(parameter, value);
    return true;
}

} // namespace au
