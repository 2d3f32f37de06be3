// The twenty-six sample banks of the keyboard: a base name per bank and its three files
// (multisample parameters, sample parameters, sample data). Index 8 is the keyboard's own
// collection; an index outside 0..25 has no name and no files.
#pragma once

#include <string>
#include <vector>

namespace velmar::pellux::PCM {

constexpr int kBankCount = 26;
constexpr int kOwnFactoryBank = 8;

std::string bankBaseName(int index);
// The three file names in the order mspara, smplpara, smpldata; empty without a name.
std::vector<std::string> bankFileNames(int index);
std::string multisampleParameterFileName(const std::string& base);
std::string sampleParameterFileName(const std::string& base);
std::string sampleDataFileName(const std::string& base);

} // namespace velmar::pellux::PCM
