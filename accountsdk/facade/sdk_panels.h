#pragma once

// The SDK's panels, each with the code that opens it (SDK_PANELS) or the reason none does
// (SDK_UNPLACED), in the columns of the front end's screen lists: SDK_PANELS(S) calls
// S(Panel, Opener, States), where Opener is the method ("Class::Method") or function whose source
// creates the panel (QVBaseView::Create<Panel>, Panel::Make or make_shared) and States the states
// a panel crawler opens it in; SDK_UNPLACED(U) calls U(Panel, Reason). Every class derived from
// QVBaseView has one line: apps/game/view_openers_test.cpp checks it, so a panel added without an
// opener fails there.

// clang-format off
#define SDK_PANELS(S) \
  S("AccountCenterView", "FacadePanelFactory::MakeAccountCenterView", "signed in") \
  S("AliVerifyView", "CaptchaGate::Open", "captcha asked") \
  S("AskSetPwdView", "FacadePanelFactory::Make", "after an SMS login") \
  S("BindAccount2View", "BindAccountView::NextStepBtnClick", "guest") \
  S("BindAccountView", "TemporaryAccountCenterView::UseOldAccountBtnClick", "guest") \
  S("BindIdentityView1", "FacadePanelFactory::Make", "no identity") \
  S("BindPhoneView", "AccountCenterView::BindPhoneBtnClick", "signed in, no phone") \
  S("BindPhoneView2", "FacadePanelFactory::MakeBindPhoneView2", "identity checked") \
  S("ChangePwdGetKeyView", "AccountCenterView::ChangePwdBtnClick", "signed in") \
  S("ChangePwdView", "FindPwdGetKeyView::NextBtnClick", "code checked") \
  S("ContactGMView", "QuorvelSDKImpl::ShowHelpPage", "") \
  S("FAccountCenterView", "FacadePanelFactory::MakeFAccountCenterView", "overseas, signed in") \
  S("FBasePopUpView", "FBasePopUpView::Make", "overseas") \
  S("FBindView", "FAccountCenterView::PushBindView", "overseas, signed in") \
  S("FPrivacyProtocolView", "FProtocolManageView::OpenText", "overseas") \
  S("FProtocolManageView", "FacadePanelFactory::MakeFProtocolManageView", "overseas") \
  S("FindPwdGetKeyView", "FindPwdView::NextBtnClick", "") \
  S("FindPwdView", "FacadePanelFactory::MakeFindPasswordView", "") \
  S("GuestAccountCenterView", "FacadePanelFactory::Make", "guest") \
  S("HelpView", "LoginView::HelpBtnClick", "") \
  S("HintView", "QuorvelSDKImpl::HintViewWithType", "") \
  S("LogView", "QuorvelSDKImpl::ShowText", "") \
  S("LoginView", "MainLoginView::AccountLoginBtnClick", "signed out") \
  S("MainLoginView", "FacadePanelFactory::MakeMainLoginView", "signed out") \
  S("PhoneCodeView", "MainLoginView::RequestCode", "code sent") \
  S("PrivacyProtocolView", "FacadePanelFactory::MakePrivacyProtocolView", "") \
  S("ProtocolPrivacyPopView", "FacadePanelFactory::Make", "first start") \
  S("ProtocolView", "FacadePanelFactory::MakeProtocolView", "guest") \
  S("RealNameGuideView", "FacadePanelFactory::Make", "no identity") \
  S("RealNameViewV24", "RealNameGuideView::OpenVerification", "no identity") \
  S("RegisterAndRealNameView", "FacadePanelFactory::MakeRegisterAndVerifyView", "guest") \
  S("ResetPwdView", "FindPwdGetKeyView::NextBtnClick", "code checked") \
  S("SetPwdView", "AskSetPwdView::SureBtnClick", "after an SMS login") \
  S("ShowProtocolView", "ProtocolPrivacyPopView::PrivacyBtnClick", "first start") \
  S("TemporaryAccountCenterView", "FacadePanelFactory::MakeTemporaryAccountCenterView", "guest") \
  S("TipsView", "TipsView::Make", "") \
  S("UpSMSView", "FacadePanelFactory::MakeUpstreamSmsView", "no SMS left") \
  S("UpgradeView", "FacadePanelFactory::MakeUpgradeView", "guest") \
  S("UseAccountBindView", "FacadePanelFactory::MakeUseAccountBindView", "guest")

#define SDK_UNPLACED(U) \
  U("EmailBindPhoneCode", "no flow names its opener: a caller creates it and pushes it") \
  U("FCreateAccountTipsView", "its opener, the overseas account centre's create-account button, is not among that centre's buttons") \
  U("QVEducationNoticeAlertView", "no flow opens it: offered to a caller that wants a pre-prompt before the tracking request") \
  U("QVFormView", "a base class: the form panels derive from it") \
  U("ReEenterRealNameView", "no flow opens it: the login pipeline re-verifies through the guide panel") \
  U("RealNamePanel", "a base class: the real-name panels derive from it") \
  U("RealNameTipsView", "no flow opens it: an opener creates it and pushes it") \
  U("RealNameView", "no flow opens it: a creator prepares it and pushes it") \
  U("SecurityPwdLoginView", "no flow opens it")
// clang-format on
