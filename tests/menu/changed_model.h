// A menu model off its defaults in every way a desktop's menu must show: dated captions with an
// ampersand, a transparency group with no mark, another speed, a plain item unchecked and an
// item disabled. For the tests that hold each desktop's menu to the model.
#pragma once

#include "menu/menu_model.h"

namespace frostlume {

inline MenuModel ChangedModel(MenuPlatform platform) {
  MenuModel model(platform);
  model.SetCountdownCaptions({"25 December", "1 January & Co", "7 January"});
  model.Click(MenuItem::pmi50);
  model.Click(MenuItem::pmi50);  // no level checked
  model.Click(MenuItem::pmiQuickly);
  model.SetChecked(MenuItem::pmiSnow, false);
  model.SetEnabled(MenuItem::pmiOnTop, false);
  return model;
}

}  // namespace frostlume
