#pragma once
// Spy commands for the framework tests: what they were given, in the order it happened.

#include <string>
#include <vector>

#include "script/args/arg_types.h"
#include "script/framework/command_factory.h"

namespace silta::test {

// Every Parse and Execute of a spy, as "name:event".
inline std::vector<std::u16string>& SpyLog() {
    static std::vector<std::u16string> log;
    return log;
}
// The context address each Execute saw.
inline std::vector<const ScriptContext*>& SpyContexts() {
    static std::vector<const ScriptContext*> contexts;
    return contexts;
}

// spy(ID n, <gain>db): exact count.
class CCmdSpy : public CCmd {
public:
    CCmdSpy() {
        auto& f = AddForm();
        device = f.Add<CArgTypeDevice>();
        gain = f.Add<CArgTypeGain>();
    }
    bool Execute(const ScriptContext& context) override {
        SpyLog().push_back(u"spy:execute");
        SpyContexts().push_back(&context);
        return device->value < 24;
    }
    void WriteScript(std::u16string& out, const CSiltaNetwork*) const override {
        out += u"   Spy(ID " + std::u16string(1, char16_t(u'1' + device->value)) + u", 0 dB);\r\n";
    }
    CArgPtr<CArgTypeDevice> device;
    CArgPtr<CArgTypeGain> gain;

protected:
    void OnParsed(const StatementView&) override { SpyLog().push_back(u"spy:parse"); }
};

// opt(ID n, <gain>db [, bool [, bool]]) form 0 (2 to 4 arguments); opt(ID n, "text") form 1.
class CCmdSpyArgs : public CCmdArgs {
public:
    CCmdSpyArgs() {
        auto& f0 = AddForm();
        device = f0.Add<CArgTypeDevice>();
        gain = f0.Add<CArgTypeGain>();
        first = f0.Add<CArgTypeBool>();
        second = f0.Add<CArgTypeBool>();
        f0.AcceptCounts({2, 3});
        auto& f1 = AddForm();
        textDevice = f1.Add<CArgTypeDevice>();
        text = f1.Add<CArgTypeString>();
        ResetTokenCount();
    }
    bool Execute(const ScriptContext& context) override {
        SpyLog().push_back(u"opt:execute");
        SpyContexts().push_back(&context);
        return true;
    }
    CArgPtr<CArgTypeDevice> device;
    CArgPtr<CArgTypeGain> gain;
    CArgPtr<CArgTypeBool> first;
    CArgPtr<CArgTypeBool> second;
    CArgPtr<CArgTypeDevice> textDevice;
    CArgPtr<CArgTypeString> text;
};

// client(ID n): known to the client only.
class CCmdSpyClient : public CCmd {
public:
    CCmdSpyClient() { AddForm().Add<CArgTypeDevice>(); }
    bool Execute(const ScriptContext&) override {
        SpyLog().push_back(u"client:execute");
        return true;
    }
};

inline CScriptCommandFactory SpyFactory() {
    CScriptCommandFactory f;
    (void)f.Register<CCmdSpy>(u"spy", CommandScope::kBoth);
    (void)f.Register<CCmdSpyArgs>(u"opt", CommandScope::kBoth);
    (void)f.Register<CCmdSpyClient>(u"client", CommandScope::kClientOnly);
    return f;
}

}  // namespace silta::test
