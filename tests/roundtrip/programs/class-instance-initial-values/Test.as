// Instance variables with initial values (literals, expressions, statics, arrays, objects) and typed defaults, per new instance.
package {
    import flash.display.Sprite;
    import model.Account;

    public class Test extends Sprite {
        private var first:Account = new Account();
        private var count:int = 3;
        private var names:Vector.<String> = new <String>["x", "y"];

        public function Test() {
            var second:Account = new Account("bea");
            trace("ids", first.id, second.id, Account.created);
            trace("owners", first.owner, second.owner);
            trace("labels", first.label, second.label);
            trace("balance", first.balance, first.limit, first.active, first.rate);
            trace("defaults", first.untouched, first.pending, first.note, first.anything);
            trace("meta", first.meta.kind, first.meta.level);
            second.deposit(20);
            second.meta.level = 5;
            trace("separate arrays", first.history.join(","), "|", second.history.join(","));
            trace("separate objects", first.meta.level, second.meta.level);
            trace("balances", first.balance, second.balance);
            trace("test fields", count, names.join("+"), names.length);
            for (var i:int = 0; i < count; i++) {
                first.deposit(i);
            }
            trace("after loop", first.balance, first.history.length);
        }
    }
}
