#include <string>

#include "tests/vst2/Vst2Fixture.h"

TEST_F(Vst2Test, OneProgramThatIsCurrent)
{
  EXPECT_EQ(plug->Effect().numPrograms, 1);
  EXPECT_EQ(plug->Dispatch(vst2::kEffGetProgram), 0);
  EXPECT_EQ(plug->ProgramNameIndexed(0), plug->ProgramName());
  EXPECT_EQ(plug->Dispatch(vst2::kEffGetProgramNameIndexed, 1, 0, nullptr), 0);
  char buf[64] = {};
  EXPECT_EQ(plug->Dispatch(vst2::kEffGetProgramNameIndexed, 1, 0, buf), 0);
  EXPECT_EQ(plug->Dispatch(vst2::kEffGetProgramNameIndexed, -1, 0, buf), 0);
}

TEST_F(Vst2Test, ReselectingTheCurrentProgramKeepsItsEdits)
{
  plug->SetParameter(kParamSatStages, 1.0f);
  plug->Dispatch(vst2::kEffSetProgram, 0, 0);
  plug->Dispatch(vst2::kEffSetProgram, 0, 5);
  plug->Dispatch(vst2::kEffSetProgram, 0, -1);
  EXPECT_EQ(plug->GetParameter(kParamSatStages), 1.0f);
  EXPECT_EQ(plug->Dispatch(vst2::kEffGetProgram), 0);
}

TEST_F(Vst2Test, ProgramNamesAreCutToTheirSlot)
{
  char name[] = "Bright";
  plug->Dispatch(vst2::kEffSetProgramName, 0, 0, name);
  EXPECT_EQ(plug->ProgramName(), "Bright");

  // A long name is kept whole in the slot (it travels in the bank) but handed out cut to 23.
  const std::string longName(300, 'n');
  plug->Dispatch(vst2::kEffSetProgramName, 0, 0, const_cast<char*>(longName.c_str()));
  EXPECT_EQ(plug->ProgramName(), std::string(vst2::kProgramNameBytes - 1, 'n'));
  plug->Dispatch(vst2::kEffSetProgramName, 0, 0, nullptr);
  EXPECT_EQ(plug->ProgramName(), std::string(vst2::kProgramNameBytes - 1, 'n'));
}

// The constructor fills program 0 with the "Init" preset, so the entry's fix-up leaves it alone.
TEST_F(Vst2Test, ProgramZeroIsTheInitPreset)
{
  EXPECT_EQ(plug->ProgramNameIndexed(0), "Init");
  EXPECT_EQ(plug->ProgramName(), "Init");
}
