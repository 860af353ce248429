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

// Gives the file open as to the mode (permission bits only) and the access ACL of the file open as
// from, so a copy kept beside a file is no more open than that file. Where the ACL cannot be set,
// to keeps its own mode; false then.
bool CarryAccess(int from, int to);
} // namespace os
