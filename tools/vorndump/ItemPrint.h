// The item facts in the dump's text and JSON forms.
#pragma once

#include <nlohmann/json.hpp>
#include <ostream>
#include <vector>

#include "ItemFacts.h"

namespace vorndump {

nlohmann::json ItemsJson(const std::vector<SpreadFact>& spreads);
void PrintItems(std::ostream& out, const std::vector<SpreadFact>& spreads);

}  // namespace vorndump
