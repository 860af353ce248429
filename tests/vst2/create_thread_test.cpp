/*
 * Creates two instances on two threads at once, over ten rounds. Each round checks that each
 * instance got its own effect, kept its own parameter value and reports 30 parameters.
 */
#include <thread>

#include "tests/vst2/Vst2Fixture.h"

// Hosts may create instances from several threads at once.
TEST(Vst2Threads, TwoInstancesCreatedAtOnce)
{
  vst2host::Vst2Library& library = BuiltLibrary();
  for (int round = 0; round < 10; ++round)
  {
    // A failed Create leaves its slot null, which the assertions after join report.
    std::unique_ptr<vst2host::Vst2Instance> made[2];
    auto create = [&](int i) {
      made[i] = vst2host::Vst2Instance::Create(library);
      if (!made[i]) return;
      made[i]->Open();
      made[i]->Start();
      made[i]->SetParameter(kParamSatStages, i == 0 ? 0.0f : 1.0f);
    };
    std::thread a(create, 0), b(create, 1);
    a.join();
    b.join();
    ASSERT_NE(made[0], nullptr);
    ASSERT_NE(made[1], nullptr);
    EXPECT_NE(&made[0]->Effect(), &made[1]->Effect());
    EXPECT_EQ(made[0]->GetParameter(kParamSatStages), 0.0f);
    EXPECT_EQ(made[1]->GetParameter(kParamSatStages), 1.0f);
    EXPECT_EQ(made[0]->Effect().numParams, 30);
    EXPECT_EQ(made[1]->Effect().numParams, 30);
  }
}
