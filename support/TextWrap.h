#pragma once
// Breaking a text into lines that fit a width, for the places that show
// texts they did not choose (menu rows, prompts, refusals) in an area of a
// given size: a game's own font decides how wide each text turns out.

#include <string>
#include <vector>

class Font;

// The lines of `text` at scale 1 in `font`, none wider than `maxWidth`
// pixels where that can be helped: lines break at blanks (the blank at a
// break is dropped), a word wider than `maxWidth` alone is broken between
// its characters, and each line break of the text ends a line. A single
// character wider than `maxWidth` still gets a line of its own. An empty
// text is one empty line.
std::vector<std::string> wrapText(const Font& font, const std::string& text, int maxWidth);
