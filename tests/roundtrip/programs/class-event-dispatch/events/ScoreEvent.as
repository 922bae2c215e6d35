package events {
    import flash.events.Event;

    public class ScoreEvent extends Event {
        public static const CHANGED:String = "scoreChanged";
        public static const RESET:String = "scoreReset";
        public var points:int;
        public var total:int;

        public function ScoreEvent(type:String, points:int, total:int, cancelable:Boolean = false) {
            super(type, false, cancelable);
            this.points = points;
            this.total = total;
        }

        override public function clone():Event {
            return new ScoreEvent(type, points, total, cancelable);
        }

        override public function toString():String {
            return formatToString("ScoreEvent", "type", "points", "total");
        }
    }
}
