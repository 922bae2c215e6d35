package bank {
    public class Auditor {
        public static function check(v:Vault):String {
            v.shared *= 2;
            return v.audit() + " shared " + v.shared;
        }
    }
}
