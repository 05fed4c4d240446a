#pragma once

#include <QElapsedTimer>
#include <QtGlobal>
#include <algorithm>
#include <vector>

// SHEBAO_BENCH_SHORT=1 runs a benchmark with few rounds: CI does so to see that every benchmark
// still runs to its end and prints its figures, which are then too rough to read.
inline bool benchShortMode()
{
    return qEnvironmentVariableIntValue("SHEBAO_BENCH_SHORT") != 0;
}

// The rounds a benchmark runs: its own number, or in the short mode two, so that a round still
// follows a round.
inline int benchRounds(int rounds)
{
    return benchShortMode() ? std::min(rounds, 2) : rounds;
}

// The median of samples: steadier than a mean on a shared machine.
inline double medianOf(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

// The median of several timed rounds.
template<class Work>
double medianMicroseconds(int rounds, Work work)
{
    std::vector<double> samples;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        samples.push_back(double(timer.nsecsElapsed()) / 1000.0);
    }
    return medianOf(std::move(samples));
}

// As above, with untimed preparation before each round (tearing down what the last round built).
template<class Prepare, class Work>
double medianMicroseconds(int rounds, Prepare prepare, Work work)
{
    std::vector<double> samples;
    for (int i = 0; i < rounds; ++i) {
        prepare();
        QElapsedTimer timer;
        timer.start();
        work();
        samples.push_back(double(timer.nsecsElapsed()) / 1000.0);
    }
    return medianOf(std::move(samples));
}
