// The colour-library folder of the plug-in's preferences: a small text file beside the
// preferences file in the host's preferences folder ("Vorn9 Color Libraries.txt" for
// "Vorn9.prefs"), whose first line that is neither blank nor a comment ('#') names the folder of
// the colour-library tables (framework/ColorLibrary.h). A user edits it, or the command-line
// host writes it (--color-libraries). A new file gets a comment that says what it is for.
#pragma once

#include <string>
#include <string_view>

namespace vorn {

// The file's name.
std::string ColorLibraryPrefsFileName();
// The folder the file names (blanks at both ends cut); empty when none. Read through the host's
// file calls; a new, empty file gets the explaining comment.
std::string LoadColorLibraryFolder();
// The folder named by the file's text.
std::string ColorLibraryFolderFromText(std::string_view text);

// The comment a new file gets.
inline constexpr char kColorLibraryPrefsComment[] =
    "# Vorn: the folder of the colour-library tables (one file per library tag, such as PnCo.txt)\n"
    "# on the next line; none when there is no such line. See the README.\n";

}  // namespace vorn
