// The `fightdeck save` command: shows a save file as JSON and writes a save file from JSON.
//
//   save show FILE             prints the root record as one JSON object line
//   save write JSON_FILE OUT   writes the save file the JSON describes (durably)
//
// The JSON shapes are {"type":"GameCurrency","gold":G,"energy":E} and
// {"type":"CharacterList","capacity":C,"version":V,"characters":[{...21 members...}]}, where
// capacity and version may be left out when writing (a list grown by appending). Floats are
// written in their shortest round-trip float32 form; NaN and the infinities, which JSON lacks,
// as the strings "NaN", "Infinity" and "-Infinity". Exit codes: 0 done, 1 a file could not be
// read, decoded or written, or the output could not be written (one line on err, nothing
// written), 2 wrong usage. Only regular files of bounded size are read. Error lines pass
// outside text through PrintableText.
#pragma once

#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace fd {

// A JSON document that is not valid JSON or does not describe a save file.
class SaveJsonError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The save file a JSON document describes, as `save write` writes it. A member name given
// twice in one object is refused. Throws SaveJsonError; messages name the member and the kind
// of fault and never quote a whole value.
std::vector<std::uint8_t> SaveFileFromJson(std::string_view text);

// args are the words after `save` on the command line.
int RunSaveTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace fd
