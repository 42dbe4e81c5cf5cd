// Input sequences by name: the cursor keys as CSI or SS3 with a final letter, the editing keys as CSI n ~.
#include "console/terminal/key_sequences.h"

#include <iterator>

namespace quorvale::terminal {
namespace {

struct Named {
    std::string_view sequence;
    NamedKey key;
};

constexpr Named kSequences[] = {
    {"\033[A", NamedKey::Up},       {"\033OA", NamedKey::Up},      {"\033[B", NamedKey::Down},
    {"\033OB", NamedKey::Down},     {"\033[C", NamedKey::Right},   {"\033OC", NamedKey::Right},
    {"\033[D", NamedKey::Left},     {"\033OD", NamedKey::Left},    {"\033[H", NamedKey::Home},
    {"\033OH", NamedKey::Home},     {"\033[1~", NamedKey::Home},   {"\033[7~", NamedKey::Home},
    {"\033[F", NamedKey::End},      {"\033OF", NamedKey::End},     {"\033[4~", NamedKey::End},
    {"\033[8~", NamedKey::End},     {"\033[2~", NamedKey::Insert}, {"\033[3~", NamedKey::Delete},
    {"\033[Z", NamedKey::ShiftTab},
};

}  // namespace

NamedKey namedKey(std::string_view sequence) {
    for (const Named& named : kSequences) {
        if (named.sequence == sequence) return named.key;
    }
    return NamedKey::Unnamed;
}

}  // namespace quorvale::terminal
