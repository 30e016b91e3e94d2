package jp.co.fernwick.jarbloom;

// The host's second class: its natives are found by their exported symbol names.
public class AppActivity {
    public native void returnCheckFinishJni();
    public native void returnSuccessPostJni(int result);
    public native void returnFailPostJni(int result);
    public native void returnCancelPostJni(int result);
    public native void returnSelectServiceTypeJni(int service);
    public native void returnAlertJni(int button);
}
