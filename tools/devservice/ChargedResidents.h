#pragma once

#include <QDate>
#include <QString>

class DemoData;

// Seeds the residents in the demo agent's charge as persons of the service, with their accounts,
// this year's premium and this year's certification, and puts them on the agent's lists; also a
// few residents on no list, whom the agent can add.
void seedChargedResidents(DemoData& data, const QString& agentIdNumber, const QDate& today);
