package 
{
	import flash.display.*;

	public class Test extends Sprite
	{
		public var state:int;

		public function Test()
		{
			super();
			this.state = 2;
			try
			{
				trace("r2 " + work());
			}
			catch(e:*)
			{
				trace("x2 " + e);
			}
			trace("state " + this.state);
			this.state = 2;
			try
			{
				trace("r3 " + work());
			}
			catch(e:*)
			{
				trace("x3 " + e);
			}
			trace("state " + this.state);
			trace("end");
		}

		public function work() : int
		{
			var _loc_1:int = 1;
			var _loc_2:int = 9;
			var _loc_3:int = 8;
			trace((("work b0 " + _loc_1) + " ") + _loc_2);
			switch(this.state)
			{
			case 0:
				trace((("work b1 " + _loc_1) + " ") + _loc_2);
				_loc_1++;
				this.state = 3;
				break;
			case 1:
				trace((("work b2 " + _loc_1) + " ") + _loc_2);
				_loc_2++;
				this.state = 1;
				break;
			default:
				trace((("work b3 " + _loc_1) + " ") + _loc_2);
				throw 102;
			}
			try
			{
				while(true)
				{
					_loc_3--;
					if(_loc_3 <= 0)
					{
						break;
					}
					trace((("work b4 " + _loc_1) + " ") + _loc_2);
					return _loc_2;
					catch(e:*)
					{
						trace("work h5 " + e);
					}
				}
				trace((("work fuel " + _loc_1) + " ") + _loc_2);
				return _loc_1;
			}
		}
	}
}
