/*
 * Plays a fixed list of dispatch calls on one panel and compares each answer with a recorded one,
 * or fills the panel with demo content. Both entry points choose their branch by the address of
 * the driver's interface table and reach the panel through Invoke alone. The scripted steps share
 * the panel's state, so each answer may depend on the calls before it. A mismatch is printed and
 * remembered but does not stop the run, so one pass lists them all.
 */
#include "call_scripts.h"

#include <set>

namespace silta::controls::tool {

namespace {

struct Step {
    int id;
    QVariantList args;
    QVariant expected;  // invalid for a method without a result
};

// The cast fixes the type held by the variant, since RunCallScript compares types before values. A
// 16-bit 3 from S therefore does not match a result holding a 32-bit 3.
QVariant S(int v) { return QVariant::fromValue(static_cast<qint16>(v)); }
QVariant L(int v) { return QVariant::fromValue(static_cast<qint32>(v)); }

// Expected values from the interfaces' own examples (size 4 unless set otherwise).
const std::vector<Step>& PatchScript() {
    // Order matters: methods 6 and 7 answer 414 and 87 at first, then 442 and 410 after the calls
    // of 1 and 11 in between. Moving or adding a step can change what later ones must expect. An
    // empty expected value marks a method without a result, while QVariant() among the arguments
    // passes a null on purpose.
    static const std::vector<Step> steps{
        {1, {-1, 3}, false},
        {12, {}, L(3)},
        {6, {}, L(414)},
        {7, {}, L(87)},
        {1, {32, 1}, true},
        {11, {0, 16}, true},
        {11, {1, 16}, false},
        {6, {}, L(442)},
        {7, {}, L(410)},
        {10, {0, 7}, true},
        {2, {0}, L(7)},
        {2, {1}, L(-1)},
        {3, {0, 0, 3}, true},
        {3, {1, 99, 0}, true},
        {3, {32, 0, 0}, false},
        {4, {0, 0, QStringLiteral("In 1")}, true},
        {4, {0, 16, QStringLiteral("In 17")}, false},
        {4, {0, 0, QVariant()}, false},
        {5, {0, QStringLiteral("Device 1")}, true},
        {8, {true}, {}},
        {9, {13}, false},
        {9, {-1}, false},
        {9, {4}, true},
        {13, {0, QStringLiteral("Out 1")}, true},
        {13, {32, QStringLiteral("Out 33")}, false},
        {14, {1, QStringLiteral("None")}, true},
        {14, {2, QVariant()}, true},
        {15, {0, QStringLiteral("Device 1 inputs")}, true},
        {15, {0, QVariant()}, false},
        {16, {QStringLiteral("Outputs of device 2")}, {}},
        {17, {0, 8}, true},
        {17, {1, 8}, false},
        {18, {0, 8, QStringLiteral("A")}, true},
        {18, {0, 8, QStringLiteral("B")}, true},
        {18, {0, 1, QStringLiteral("C")}, false},
        {18, {0, 0, QStringLiteral("D")}, false},
        {19, {false}, {}},
        {20, {false}, {}},
        {21, {2, 0, 5}, true},
        {21, {2, 0, 16}, false},
        {22, {false}, {}},
    };
    return steps;
}

const std::vector<Step>& GainScript() {
    // Methods 4 and 5 must answer false between the two accepted calls of 1, and true after the
    // second, which passes true as its third argument. Keep those steps on their own side of it.
    static const std::vector<Step> steps{
        {12, {}, L(4)},
        {1, {-1, 6, true, true}, false},
        {1, {8, 0, true, true}, false},
        {1, {8, 6, false, true}, true},
        {4, {0, true}, false},
        {5, {0}, false},
        {19, {7, true}, true},
        {19, {8, true}, false},
        {20, {7}, true},
        {1, {8, 6, true, true}, true},
        {6, {}, L(240)},
        {7, {}, L(118)},
        {11, {4, 6, true, true}, L(118)},
        {11, {13, 6, true, true}, L(-1)},
        {11, {4, 0, true, true}, L(-1)},
        {15, {0, -4, 2, 5, 5, 0}, true},
        {15, {0, -4, 2, 5, 6, 0}, false},
        {17, {0, 0, 1}, false},
        {17, {0, 3, 1}, true},
        {2, {1, 3}, true},
        {2, {8, 3}, false},
        {3, {1}, S(3)},
        {3, {8}, S(0)},
        {4, {2, true}, true},
        {5, {2}, true},
        {8, {true}, {}},
        {9, {true}, {}},
        {10, {13}, false},
        {10, {4}, true},
        {13, {0, true}, true},
        {14, {0, true}, true},
        {16, {0, false}, true},
        {18, {true}, {}},
        {21, {7, true}, true},
        {22, {true}, {}},
        {23, {7, false, 0, 0}, true},
        {23, {8, true, 0, 30}, false},
        {24, {false}, {}},
    };
    return steps;
}

// The type of a number is not shown: S(3) and L(3) both print 3, so a mismatch in type alone
// prints two equal values.
QString Show(const QVariant& value) {
    if (!value.isValid()) return QStringLiteral("null");
    if (value.metaType() == QMetaType::fromType<bool>())
        return value.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    if (value.metaType() == QMetaType::fromType<QString>())
        return QLatin1Char('"') + value.toString() + QLatin1Char('"');
    return value.toString();
}

}  // namespace

bool RunCallScript(DispatchDriver& driver, QTextStream& out) {
    const DispatchInterfaceTable& table = driver.Interface();
    // Compares addresses, not contents, so it relies on the driver handing out the same table
    // object that PatchPanelInterface() returns. Any other table gets the gain script.
    const bool patch = &table == &PatchPanelInterface();
    const auto& steps = patch ? PatchScript() : GainScript();
    bool ok = true;
    std::set<int> called;
    for (const Step& step : steps) {
        const DispatchMethodEntry* method = table.Method(step.id);
        QStringList args;
        for (const QVariant& arg : step.args) args << Show(arg);
        // The two texts go in with a single arg call, so a percent sign inside an argument's text
        // is not taken for a placeholder.
        out << QStringLiteral("  %1 %2(%3)").arg(step.id, 2).arg(
                   QLatin1String(method ? method->name : "?"), args.join(QStringLiteral(", ")));
        // An empty result means the call itself was refused, which fails even a step that expects
        // false. A void method that ran gives a result holding an invalid variant instead.
        const auto result = driver.Invoke(step.id, step.args);
        called.insert(step.id);
        if (!result) {
            out << " -> call refused  MISMATCH\n";
            ok = false;
            continue;
        }
        out << (method && method->result == DispatchType::Void ? QString() : " -> " + Show(*result));
        // The type is compared as well because QVariant's own equality converts between number
        // types and would accept a 16-bit 3 for a 32-bit one.
        const bool same = step.expected.isValid()
                              ? result->metaType() == step.expected.metaType() &&
                                    *result == step.expected
                              : !result->isValid();
        if (!same) {
            out << "  MISMATCH, expected " << Show(step.expected);
            ok = false;
        }
        out << '\n';
    }
    for (const DispatchMethodEntry& method : table.methods) {
        // Catches a method added to a table but not to its script: the patch script uses ids 1 to
        // 22, so a new id 23 would fail here until a step calls it.
        if (called.count(method.id)) continue;
        out << "  " << method.id << ' ' << method.name << " was not called  MISMATCH\n";
        ok = false;
    }
    out.flush();
    return ok;
}

bool LoadDemo(DispatchDriver& d) {
    bool ok = true;
    // Refused calls and results of false both count as failure; results of other types are
    // ignored. Later calls still run after a failure.
    const auto call = [&](int id, const QVariantList& args) {
        const auto result = d.Invoke(id, args);
        if (!result || (result->metaType() == QMetaType::fromType<bool>() && !result->toBool()))
            ok = false;
    };
    if (&d.Interface() == &PatchPanelInterface()) {
        // The loops below stay within the numbers passed here and to method 11: r ends at 23 for
        // 24, c at 15 for 16.
        call(1, {24, 2});
        call(11, {0, 16});
        call(11, {1, 8});
        call(5, {0, QStringLiteral("Stage box")});
        call(5, {1, QStringLiteral("Console")});
        call(18, {0, 8, QStringLiteral("Card 1")});
        call(18, {0, 8, QStringLiteral("Card 2")});
        call(17, {0, 8});
        call(17, {0, 8});
        for (int c = 0; c < 16; ++c) call(4, {0, c, QStringLiteral("Mic %1").arg(c + 1)});
        for (int r = 0; r < 24; ++r) call(13, {r, QStringLiteral("Out %1").arg(r + 1)});
        for (int r = 0; r < 12; ++r) call(3, {r, 0, r});
        // Subtracting 12 restarts the last argument at 0: r = 12 gives 0 and r = 17 gives 5, below
        // the 8 passed to method 11 for index 1.
        for (int r = 12; r < 18; ++r) call(3, {r, 1, r - 12});
        call(14, {18, QStringLiteral("None")});
        for (int c = 0; c < 4; ++c) call(21, {20, 1, c});
        return ok;
    }
    call(1, {8, 6, true, true});
    // The arithmetic varies the eight entries: the last argument of method 15 climbs from -10 at i
    // = 0 to 39 at i = 7, and i % 6 wraps to 0 at i = 6.
    for (int i = 0; i < 8; ++i) {
        call(15, {i, -10, 2, 30, i % 6, -10 + 7 * i});
        call(4, {i, i % 2 == 0});
        call(21, {i, i < 4});
        call(19, {i, i % 3 == 0});
    }
    call(13, {3, false});
    call(17, {7, 30, 60});
    return ok;
}

}  // namespace silta::controls::tool
