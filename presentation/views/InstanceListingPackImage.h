#pragma once
#include "engine/ui/Image.h"
#include "presentation/views/InstanceListing.h"

namespace Quintara::UI {

// The package icons of an offer: one image per package, from an image template.
class InstanceListingPackImage : public InstanceListing<Engine::Image> {};

}  // namespace Quintara::UI
