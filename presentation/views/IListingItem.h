#pragma once

namespace Quintara::UI {

// A listed object that shows one data item: the listing hands it its item once it is made.
template <class TData>
class IListingItem {
public:
    virtual ~IListingItem() = default;
    virtual void Init(const TData& data) = 0;
};

}  // namespace Quintara::UI
