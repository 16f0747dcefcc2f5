#pragma once

namespace Quintara::News {

// The news screen ("WhatsNew" of "scene-news") and its entry template.
class NewsScenes {
public:
    static void RegisterScenes();
};

}  // namespace Quintara::News
