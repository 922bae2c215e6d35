package model {
    public class Account {
        public static var created:int = 0;
        public var id:int = ++created;
        public var owner:String = "anon";
        public var balance:Number = 100.5;
        public var limit:uint = 0xFFFF;
        public var active:Boolean = true;
        public var history:Array = [];
        public var meta:Object = {kind: "basic", level: 1};
        public var label:String = "acct#" + created;
        public var rate:Number = Math.round(balance * 3) / 100;
        public var untouched:int;
        public var pending:Number;
        public var note:String;
        public var anything:*;

        public function Account(owner:String = null) {
            if (owner != null) {
                this.owner = owner;
            }
            history.push("open:" + this.owner);
        }

        public function deposit(amount:Number):Number {
            balance += amount;
            history.push("dep:" + amount);
            return balance;
        }
    }
}
