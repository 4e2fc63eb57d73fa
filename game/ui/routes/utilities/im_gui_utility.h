// A label of the immediate-mode interface that ends in an ellipsis where its text does not fit.
#pragma once

#include <string>
#include <string_view>

namespace Utility::ImGui::ImGuiUtility {

constexpr std::string_view Ellipsis = "...";

float CalculateLabelWidth(std::string_view text);

// A text exactly as wide as `width` is clipped too.
std::string GetClippingText(std::string_view text, float width);

void ClippingLabel(std::string_view labelText);

}
