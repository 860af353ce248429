#pragma once

// What a file that replaces another takes from it, so that the new file is to its users what the
// old one was: owner and group, extended attributes (an ACL is one) and mode.
namespace os
{
// Gives the file open as to the owner, group, extended attributes and mode of the file open as
// from, and drops the user attributes and the ACL that it has and from has not (a folder's default
// ACL, inherited at creation). Security and trusted attributes follow where the system allows it.
// False with errno when the owner, group, mode, a user attribute or the ACL could not be carried
// over: only writing into the old file keeps them then.
bool CarryAttributes(int from, int to);

// Makes the file open as to, a new file of this user's, no more open than the file open as from:
// drops the ACL it inherited, gives it from's group where this user may (else its group and other
// bits stay clear), then from's ACL and mode (permission bits only). False, with to still its
// owner's alone, where that could not be done.
bool CarryAccess(int from, int to);
} // namespace os
