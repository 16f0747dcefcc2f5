#pragma once
#include <functional>

namespace KVKit {

// Where awaiting game tasks resume. By default work runs at once on the thread that settled what
// was awaited; the main-loop dispatcher installs a poster that queues it for the next frame instead.
class MainThread {
public:
    using Work = std::function<void()>;
    using Poster = std::function<void(Work)>;

    static void SetPoster(Poster poster);
    static void Post(Work work);
};

}  // namespace KVKit
