#pragma once
// The sample screen of SampleScreen.json (a title, a text with a link, a horizontal and a radial fill, three
// buttons in a row), for the UI tests and for screenshots of the UI renderer.
#include <string>
#include <vector>

#include "engine/data/Template.h"

namespace engine::ui::testing {

// The template's path and text.
std::string SampleScreenFile();
// Builds the screen as a root of the active scene ("SampleCanvas"); problems go to `errors` when given.
GameObject* BuildSampleScreen(std::vector<TemplateError>* errors = nullptr);

} // namespace engine::ui::testing
