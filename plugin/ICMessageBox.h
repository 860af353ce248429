#pragma once
#include <string>

#include "plugin/Mirror.h"

// A message box waiting for the idle tick. Nothing raises it today; the idle tick serves it.
class ICMessageBox
{
public:
  std::string mMessageText;
  std::string mMessageCaption;
  RequestFlag mMessagePending;
};
