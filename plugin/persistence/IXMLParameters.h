#pragma once

// The preset XML document as text inside a byte chunk.
class IXMLParameters
{
};
