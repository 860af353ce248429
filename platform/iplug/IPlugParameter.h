#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace iplug
{
// A host-visible parameter: definition, atomic plain value and display texts.
class IParam
{
public:
  enum EParamType { kTypeNone, kTypeBool, kTypeInt, kTypeEnum, kTypeDouble };

  enum EFlags
  {
    kFlagsNone = 0,
    kFlagCannotAutomate = 0x1,
    kFlagStepped = 0x2,
  };

  // Maps between plain values and normalized positions 0..1.
  class Shape
  {
  public:
    virtual ~Shape() = default;
    virtual Shape* Clone() const = 0;
    virtual void Init(const IParam&) {}
    virtual int GetDisplayType() const = 0;
    virtual double NormalizedToValue(double normalized, const IParam& param) const = 0;
    virtual double ValueToNormalized(double value, const IParam& param) const = 0;
  };

  class ShapeLinear : public Shape
  {
  public:
    Shape* Clone() const override { return new ShapeLinear(*this); }
    int GetDisplayType() const override { return 0; }
    double NormalizedToValue(double normalized, const IParam& param) const override;
    double ValueToNormalized(double value, const IParam& param) const override;
  };

  IParam();
  IParam(const IParam&) = delete;
  IParam& operator=(const IParam&) = delete;

  void InitDouble(const char* name, double defaultVal, double minVal, double maxVal, double step,
                  const char* label = "", int flags = 0, const char* group = "",
                  const Shape& shape = ShapeLinear(), const char* unit = "");
  void InitInt(const char* name, int defaultVal, int minVal, int maxVal, const char* label = "",
               int flags = 0, const char* group = "");
  void InitEnum(const char* name, int defaultVal, int nEnums, const char* label = "", int flags = 0,
                const char* group = "");

  void SetDisplayText(double value, const char* text);

  // A plain set: rounds stepped parameters to the step, clamps, notifies nobody.
  // A value that is not finite is ignored and the old value kept.
  void Set(double value);
  void SetNormalized(double normalized);
  void SetToDefault() { Set(mDefault); }

  double Value() const { return mValue.load(std::memory_order_relaxed); }
  int Int() const { return static_cast<int>(Value()); }
  bool Bool() const { return Value() >= 0.5; }
  double GetNormalized() const { return ToNormalized(Value()); }

  double ToNormalized(double value) const;
  double FromNormalized(double normalized) const;
  // Rounds to the step and clamps as a set would; the result is finite for finite input.
  double Constrain(double value) const;

  // The display text for a value when one is defined, else the number with the step's decimals.
  std::string GetDisplay(double value) const;
  std::string GetDisplay() const { return GetDisplay(Value()); }
  // Typed text to a plain value: a display text or a number. False for anything else.
  bool StringToValue(const std::string& text, double& value) const;

  const char* GetName() const { return mName.c_str(); }
  const char* GetLabel() const { return mLabel.c_str(); }
  // The label to put after the display text: a value shown by a text of its own ("wet") is no
  // number and takes no unit.
  const char* GetLabelForDisplay(double value) const;
  const char* GetLabelForDisplay() const { return GetLabelForDisplay(Value()); }
  const char* GetGroup() const { return mGroup.c_str(); }
  const char* GetUnit() const { return mUnit.c_str(); }
  EParamType Type() const { return mType; }
  double GetDefault() const { return mDefault; }
  double GetMin() const { return mMin; }
  double GetMax() const { return mMax; }
  double GetRange() const { return mMax - mMin; }
  double GetStep() const { return mStep; }
  int GetFlags() const { return mFlags; }
  bool GetCanAutomate() const { return !(mFlags & kFlagCannotAutomate); }
  bool GetStepped() const { return mFlags & kFlagStepped; }
  int GetDisplayPrecision() const { return mDisplayPrecision; }
  int NDisplayTexts() const { return static_cast<int>(mDisplayTexts.size()); }
  const char* GetDisplayText(int index, double* value = nullptr) const;
  const Shape* GetShape() const { return mShape.get(); }

private:
  // The display text of a value, or null when it is shown as a number.
  const std::string* FindDisplayText(double value) const;
  void InitCommon(EParamType type, const char* name, double defaultVal, double minVal, double maxVal,
                  double step, const char* label, int flags, const char* group, const Shape& shape,
                  const char* unit);

  EParamType mType = kTypeNone;
  std::string mName, mLabel, mGroup, mUnit;
  double mDefault = 0.0, mMin = 0.0, mMax = 1.0, mStep = 1.0;
  int mFlags = 0;
  int mDisplayPrecision = 0;
  std::unique_ptr<Shape> mShape;
  std::vector<std::pair<double, std::string>> mDisplayTexts;
  std::atomic<double> mValue{0.0};
};
} // namespace iplug
