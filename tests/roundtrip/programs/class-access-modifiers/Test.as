// Private, protected and internal members: same-named privates in base and subclass, protected overrides, internal access from a package peer.
package {
    import flash.display.Sprite;
    import bank.Auditor;
    import bank.VaultBox;
    import bank.Vault;

    public class Test extends Sprite {
        private var secret:String = "test-own";

        public function Test() {
            var a:Vault = new Vault();
            var b:VaultBox = new VaultBox();
            trace("compare", a.compare(b));
            b.setSecret(7);
            trace("compare after", a.compare(b), b.compare(b));
            trace("reveal", b.reveal());
            trace("reveal again", b.reveal());
            trace("audit", Auditor.check(a), Auditor.check(b));
            trace("audit twice", Auditor.check(b));
            trace("own private", secret, a.open);
            var o:Object = a;
            trace("dynamic public", o.open, "secret" in o, "open" in o);
            for each (var name:String in ["secret", "guarded", "shared"]) {
                try {
                    trace("dynamic", name, o[name]);
                } catch (e:ReferenceError) {
                    trace("dynamic", name, "error", e.errorID);
                }
            }
        }
    }
}
