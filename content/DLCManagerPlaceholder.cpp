/*
 * Answers every call inside the call itself: the forms without a variant pass an empty one on, so
 * each operation is answered in one place, and a caller's callback, when given, has already run by
 * the time Fetch or DeleteFromCache returns.
 */
#include "content/DLCManagerPlaceholder.h"

namespace Quintara::Content {

std::shared_ptr<DLCRequest> DLCManagerPlaceholder::Fetch(const std::string&, const std::string&,
                                                         FetchCallback callback) {
    if (callback) callback(nullptr);
    return nullptr;
}

std::shared_ptr<DLCRequest> DLCManagerPlaceholder::Fetch(const std::string& dlcName, FetchCallback callback) {
    return Fetch(dlcName, std::string(), std::move(callback));
}

void DLCManagerPlaceholder::DeleteFromCache(const std::string&, const std::string&, std::function<void()> callback) {
    if (callback) callback();
}

void DLCManagerPlaceholder::DeleteFromCache(const std::string& dlcName, std::function<void()> callback) {
    DeleteFromCache(dlcName, std::string(), std::move(callback));
}

}  // namespace Quintara::Content
