#pragma once

#include <QElapsedTimer>
#include <algorithm>
#include <vector>

// The median of several timed rounds: steadier than a mean on a shared machine.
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
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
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
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}
